#include "xscreensaver/background_loop.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>

#include "core/monotonic_clock.h"
#include "frame/frame_deadline.h"
#include "xscreensaver/background_windows.h"
#include "xscreensaver/desktop_monitors.h"
#include "xscreensaver/ending_signals.h"
#include "xscreensaver/hidden_desktop.h"
#include "xscreensaver/saver_options.h"

namespace {

char message[512];

// What the X server has told of each window since the monitors were last followed.
bool obscured[most_background_monitors];  // VisibilityFullyObscured: nothing of it shows
bool exposed[most_background_monitors];   // a part must be drawn again, even while still
bool covered[most_background_monitors];   // a client full screen or maximized over it
bool monitors_changed = false;
bool cover_changed = true;

// DPMS sends no event: while running, the background asks this often whether the monitors are
// off. A round trip every two seconds costs nothing measurable.
constexpr std::int64_t power_check_interval = 2000000;

void handle_events(Display* display) {
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (is_monitor_change(&event)) {
            monitors_changed = true;
            continue;
        }
        const int index = background_window_index(event.xany.window);
        if (index >= 0) {
            if (event.type == VisibilityNotify) {
                obscured[index] = event.xvisibility.state == VisibilityFullyObscured;
            } else if (event.type == Expose) {
                exposed[index] = true;
            }
            continue;
        }
        if (is_hidden_desktop_change(display, &event)) {
            cover_changed = true;
        }
    }
}

void reset_window_facts(int from) {
    for (int index = from; index < most_background_monitors; ++index) {
        obscured[index] = false;
        exposed[index] = false;
        covered[index] = false;
    }
}

void find_covers(Display* display) {
    MonitorArea areas[most_background_monitors];
    Window own[most_background_monitors];
    const int count = background_window_count();
    for (int index = 0; index < count; ++index) {
        areas[index] = background_area(index);
        own[index] = background_window(index);
    }
    find_covered_monitors(display, areas, count, covered, own, count);
}

}  // namespace

int run_background(const SaverOptions& options, const char* program) {
    if (!open_background(options, program, message, sizeof message)) {
        static_cast<void>(std::fprintf(stderr, "%s\n", message));
        return 1;
    }
    Display* display = background_display();
    watch_hidden_desktop(display, background_screen());
    reset_window_facts(0);

    std::int64_t due = monotonic_microseconds();
    std::int64_t power_checked = due - power_check_interval;
    bool powered_down = false;
    for (;;) {
        handle_events(display);
        if (ending_requested()) {
            break;
        }
        if (monitors_changed) {
            monitors_changed = false;
            follow_monitors();
            // The windows' order may have changed: their facts are asked anew.
            reset_window_facts(0);
            cover_changed = true;
        }
        if (cover_changed) {
            cover_changed = false;
            find_covers(display);
        }
        std::int64_t now = monotonic_microseconds();
        if (now - power_checked >= power_check_interval) {
            powered_down = monitors_powered_down(display);
            power_checked = now;
        }
        const bool all_still = screen_saver_active() || powered_down;
        bool any_moving = false;
        const int count = background_window_count();
        for (int index = 0; index < count; ++index) {
            any_moving = any_moving || (!all_still && !covered[index] && !obscured[index]);
        }
        if (any_moving && now >= due) {
            for (int index = 0; index < count; ++index) {
                if (!all_still && !covered[index] && !obscured[index]) {
                    draw_background_frame(index);
                    exposed[index] = false;
                }
            }
            due = next_frame_deadline(due, monotonic_microseconds(), options.delay_microseconds);
            continue;
        }
        // Still, a part shown again gets one frame, so it never shows what was there before.
        for (int index = 0; index < count; ++index) {
            if (exposed[index] && !obscured[index]) {
                draw_background_frame(index);
                exposed[index] = false;
            }
        }
        now = monotonic_microseconds();
        std::int64_t wake = power_checked + power_check_interval;
        if (any_moving && due < wake) {
            wake = due;
        }
        if (!any_moving) {
            due = now;  // moving again, it draws at once
        }
        wait_for_input(ConnectionNumber(display), wake - now);
    }
    close_background();
    return 0;
}

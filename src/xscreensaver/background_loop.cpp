#include "xscreensaver/background_loop.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>

#include "core/monotonic_clock.h"
#include "frame/paced_frames.h"
#include "posix/battery_watch.h"
#include "posix/ending_signals.h"
#include "saver_rules/standing_still.h"
#include "xscreensaver/background_windows.h"
#include "xscreensaver/desktop_monitors.h"
#include "xscreensaver/hidden_desktop.h"
#include "xscreensaver/saver_options.h"

namespace {

char message[512];
Display* display = nullptr;
OnBattery battery_rule = OnBattery::pause;

// Whether a client full screen or maximized covers each window's monitor.
bool covered[most_background_monitors];
bool cover_changed = true;
bool window_destroyed = false;
bool powered_down = false;

// DPMS sends no event: the background asks this often whether the monitors are off. A round
// trip every two seconds costs nothing measurable.
constexpr std::int64_t power_check_interval = 2000000;
std::int64_t power_checked = 0;

void find_covers() {
    MonitorArea areas[most_background_monitors];
    Window own[most_background_monitors];
    const int count = background_window_count();
    for (int index = 0; index < count; ++index) {
        areas[index] = background_area(index);
        own[index] = background_window(index);
    }
    find_covered_monitors(display, areas, count, covered, own, count);
}

BackgroundView view_of(int slot) {
    return BackgroundView{covered[slot] || background_window_obscured(slot), powered_down,
                          screen_saver_active(), on_battery(), battery_rule};
}

PacedSurfaceState background_state(int slot) {
    if (slot >= background_window_count()) {
        return PacedSurfaceState::absent;
    }
    return stands_still(view_of(slot)) ? PacedSurfaceState::not_ready : PacedSurfaceState::ready;
}

void draw_frame(int slot) {
    draw_background_frame(slot);
}

bool handle_events() {
    bool monitors_changed = false;
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (is_monitor_change(&event)) {
            monitors_changed = true;
            continue;
        }
        // Its own windows' reparenting, and new input shapes on the frames around them.
        let_clicks_through_frame(&event);
        const int index = background_window_index(event.xany.window);
        if (index >= 0) {
            if (event.type == DestroyNotify && event.xdestroywindow.window == event.xany.window) {
                // Another client destroyed it (the background drops its own windows from the
                // table first): as the screensaver's window, its end ends the background.
                window_destroyed = true;
            } else if (event.type == VisibilityNotify) {
                set_background_window_obscured(index,
                                               event.xvisibility.state == VisibilityFullyObscured);
            } else if (event.type == Expose) {
                expose_background_window(index);
            }
            continue;
        }
        if (is_stacking_change(&event)) {
            keep_above_desktop_windows();
        }
        if (is_hidden_desktop_change(display, &event)) {
            cover_changed = true;
        }
    }
    battery_watch_update();
    if (ending_requested() || window_destroyed) {
        return false;
    }
    if (monitors_changed) {
        follow_monitors();
        cover_changed = true;
    }
    if (cover_changed) {
        cover_changed = false;
        find_covers();
    }
    const std::int64_t now = monotonic_microseconds();
    if (now - power_checked >= power_check_interval) {
        powered_down = monitors_powered_down(display);
        power_checked = now;
    }
    // Standing still, a part shown again gets one frame, so it never shows what was there
    // before; a window that nothing shows of needs none.
    for (int slot = 0; slot < background_window_count(); ++slot) {
        if (background_window_exposed(slot) && !background_window_obscured(slot) &&
            background_state(slot) != PacedSurfaceState::ready) {
            draw_frame(slot);
        }
    }
    return true;
}

// Until the deadline (none when negative) or the next look at the monitors' power, whichever
// comes first, or until the X server or the system bus has news or an ending signal arrives.
// Events that Xlib read already, during the round trips after the last look at its queue (the
// clients' states, the monitors' power, a frame drawn), are no news on the socket: with any
// queued, the wait is only a look.
void wait_until(std::int64_t deadline) {
    const std::int64_t power_due = power_checked + power_check_interval;
    if (deadline < 0 || power_due < deadline) {
        deadline = power_due;
    }
    std::int64_t left = deadline - monotonic_microseconds();
    left = left < 0 || XQLength(display) > 0 ? 0 : left;
    pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0},
                         {battery_watch_descriptor(), POLLIN, 0}};
    wait_for_events(watched, 2, left);
}

}  // namespace

int run_background(const SaverOptions& options, const char* program) {
    if (!open_background(options, program, message, sizeof message)) {
        static_cast<void>(std::fprintf(stderr, "%s\n", message));
        return 1;
    }
    display = background_display();
    battery_rule = options.on_battery;
    watch_hidden_desktop(display, background_screen());
    // Kept moving on battery, the background has nothing to ask the system bus.
    if (battery_rule == OnBattery::pause) {
        start_battery_watch();
    }
    power_checked = monotonic_microseconds() - power_check_interval;
    const PacedFrameCalls calls = {monotonic_microseconds, handle_events, most_background_monitors,
                                   background_state,       draw_frame,    wait_until};
    run_paced_frames(calls, options.delay_microseconds);
    end_battery_watch();
    close_background();
    return 0;
}

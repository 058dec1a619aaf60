#include "wayland/ribbon_program.h"

#include <poll.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numeric>

#include "core/monotonic_clock.h"
#include "frame/paced_frames.h"
#include "posix/battery_watch.h"
#include "posix/ending_signals.h"
#include "saver_rules/message_line.h"
#include "saver_rules/pointer_watch.h"
#include "saver_rules/rasteriser_threads.h"
#include "saver_rules/standing_still.h"
#include "wayland/egl_surface.h"
#include "wayland/output_power.h"
#include "wayland/ribbon_surfaces.h"
#include "wayland/started_ribbon_seed.h"
#include "wayland/surface_geometry.h"
#include "wayland/surface_input.h"
#include "wayland/wayland_connection.h"
#include "wayland/window_cover.h"

namespace {

enum class Outcome {
    running,
    ended,            // input, closing the window, or SIGTERM or SIGINT
    failed,           // `message` says why
    compositor_gone,  // `message` says how
};

WaylandOptions options;
const char* program_name = "vorlin-wayland";
Outcome outcome = Outcome::running;
char message[512];

bool layers = false;  // the background or the screensaver: a surface per output
std::uint32_t ribbons_started = 0;
// Per slot of the output table: the output whose ribbon the slot had, so that an output whose
// surface the compositor closed is not given another in a loop; it gets one when it comes again.
std::uint32_t given_output[most_outputs];

PointerWatch pointer_watch{};
bool pointer_moved = false;

// The rasteriser's threads: whether the program chooses them (the user has not), and how many
// the current context was made with.
bool choosing_threads = false;
int chosen_threads = driver_rasteriser_threads;

// --- the rasteriser's threads, by the pixels of every surface together

std::int64_t expected_pixels() {
    const WaylandGlobals& globals = wayland();
    if (layers) {
        return std::accumulate(
            std::begin(globals.outputs), std::end(globals.outputs), std::int64_t{0},
            [](std::int64_t pixels, const OutputRecord& output) {
                return output.present
                           ? pixels + static_cast<std::int64_t>(output.width) * output.height
                           : pixels;
            });
    }
    // The window: the largest output's when it asks for full screen, else its default size at
    // the largest output scale.
    PixelSize largest{0, 0};
    int scale = 1;
    for (const OutputRecord& output : globals.outputs) {
        if (!output.present) {
            continue;
        }
        if (static_cast<std::int64_t>(output.width) * output.height >
            static_cast<std::int64_t>(largest.width) * largest.height) {
            largest = {output.width, output.height};
        }
        scale = output.scale > scale ? output.scale : scale;
    }
    if (options.fullscreen && largest.width > 0) {
        return static_cast<std::int64_t>(largest.width) * largest.height;
    }
    const PixelSize window = buffer_size(default_window_size, drawing_scale(scale));
    return static_cast<std::int64_t>(window.width) * window.height;
}

std::int64_t drawn_pixels() {
    std::int64_t pixels = 0;
    for (int entry = 0; entry < most_outputs; ++entry) {
        pixels += ribbon_surface_pixels(entry);
    }
    return pixels;
}

// Sets LP_NUM_THREADS for the next context (Mesa reads it when EGL starts its driver).
void apply_threads(int threads) {
    chosen_threads = threads;
    if (threads == driver_rasteriser_threads) {
        unsetenv("LP_NUM_THREADS");
    } else {
        set_rasteriser_threads(threads);
    }
}

bool start_graphics() {
    char reason[160];
    if (!start_egl(wayland().display, reason, sizeof reason)) {
        write_message(message, sizeof message,
                      "%s: no desktop OpenGL through EGL on this Wayland display (%s); run vorlin "
                      "through Xwayland instead",
                      program_name, reason);
        return false;
    }
    return true;
}

// After a change of the surfaces' sizes (a mode changed, an output came or went): a new context
// with as many threads as the pixels now need, so a frame costs what it costs when the program
// starts at these sizes. The ribbons keep their state; only their EGL windows are made again.
bool follow_rasteriser_threads() {
    if (!choosing_threads) {
        return true;
    }
    const int wanted = rasteriser_threads_for_pixels(drawn_pixels(), options.delay_microseconds);
    if (wanted == chosen_threads) {
        return true;
    }
    close_ribbon_egl_windows();
    end_egl();
    apply_threads(wanted);
    return start_graphics() && reopen_ribbon_egl_windows(program_name, message, sizeof message);
}

// --- the outputs

bool output_present(int slot, std::uint32_t name) {
    const OutputRecord& record = wayland().outputs[slot];
    return record.present && record.name == name;
}

// Drops the surfaces of outputs gone (and those the compositor closed), and opens one for each
// output that has none yet. False (with the line in `message`) when a surface cannot be made.
bool follow_outputs() {
    const WaylandGlobals& globals = wayland();
    for (int slot = 0; slot < most_outputs; ++slot) {
        if (ribbon_surface_open(slot) &&
            (!output_present(slot, ribbon_surface_output(slot)) || ribbon_surface_closed(slot))) {
            close_ribbon_surface(slot);
        }
        const OutputRecord& record = globals.outputs[slot];
        if (!record.present) {
            if (given_output[slot] != 0) {
                forget_output_of_windows(slot);
            }
            given_output[slot] = 0;
            continue;
        }
        if (given_output[slot] == record.name) {
            continue;  // it has its surface, or had one until the compositor closed it
        }
        given_output[slot] = record.name;
        if (!open_ribbon_surface(slot, started_ribbon_seed_offset(ribbons_started), program_name,
                                 message, sizeof message)) {
            return false;
        }
        ++ribbons_started;
    }
    if (options.role == WaylandRole::background) {
        follow_output_power();
    }
    return true;
}

// --- the screensaver's pointer rule, over every output: positions in the desktop's layout

void note_pointer(wl_surface* surface, std::int32_t fixed_x, std::int32_t fixed_y) {
    const int entry = ribbon_entry_of(surface);
    if (entry < 0) {
        return;
    }
    const OutputRecord& record = wayland().outputs[entry];
    const LayoutPoint point = pointer_in_layout(record.x, record.y, fixed_x, fixed_y);
    pointer_moved = pointer_moved_away(pointer_watch, point.x, point.y) || pointer_moved;
}

// --- the background's reasons to stand still

bool stands_still_on(int slot) {
    if (options.role != WaylandRole::background) {
        return false;  // the screensaver and the window are what is seen
    }
    const BackgroundView view{(covered_outputs() & (1u << slot)) != 0, output_is_off(slot), false,
                              on_battery(), options.on_battery};
    return stands_still(view);
}

// --- the paced loop's calls

int extra_descriptors(pollfd* extra) {
    const int battery = battery_watch_descriptor();
    extra[0] = pollfd{battery, POLLIN, 0};
    return battery >= 0 ? 1 : 0;
}

void take_battery_news() {
    if (battery_watch_descriptor() >= 0) {
        battery_watch_update();
    }
}

bool handle_events() {
    if (outcome != Outcome::running) {
        return false;
    }
    if (ending_requested()) {
        outcome = Outcome::ended;
        return false;
    }
    pollfd extra[1];
    const int count = extra_descriptors(extra);
    if (!wait_for_wayland(extra, count, 0)) {
        outcome = Outcome::compositor_gone;
        return false;
    }
    take_battery_news();
    if (input_ended() || pointer_moved) {
        outcome = Outcome::ended;
        return false;
    }
    if (!layers) {
        if (ribbon_surface_closed(window_entry)) {
            outcome = Outcome::ended;
            return false;
        }
    } else if (!follow_outputs()) {
        outcome = Outcome::failed;
        return false;
    }
    if (!follow_rasteriser_threads()) {
        outcome = Outcome::failed;
        return false;
    }
    return true;
}

PacedSurfaceState surface_state(int entry) {
    if (!ribbon_surface_open(entry)) {
        return PacedSurfaceState::absent;
    }
    if (!ribbon_surface_wants_frame(entry) || stands_still_on(entry)) {
        return PacedSurfaceState::not_ready;
    }
    return PacedSurfaceState::ready;
}

void draw_frame(int entry) {
    if (outcome == Outcome::running && !draw_ribbon_frame(entry)) {
        // The swap failed: the compositor went away, or ended the connection.
        if (wayland_connection_failed() || !wait_for_wayland(nullptr, 0, 0)) {
            outcome = Outcome::compositor_gone;
        } else {
            write_message(message, sizeof message, "%s: EGL could not present a frame",
                          program_name);
            outcome = Outcome::failed;
        }
    }
}

void wait_until(std::int64_t deadline) {
    std::int64_t wait = -1;
    if (deadline >= 0) {
        wait = deadline - monotonic_microseconds();
        wait = wait < 0 ? 0 : wait;
    }
    pollfd extra[1];
    const int count = extra_descriptors(extra);
    if (!wait_for_wayland(extra, count, wait)) {
        outcome = Outcome::compositor_gone;
    }
}

// --- the start

bool start_surfaces() {
    const WaylandGlobals& globals = wayland();
    if (!layers) {
        if (globals.window_manager == nullptr) {
            write_message(message, sizeof message,
                          "%s: the compositor has no xdg-shell (xdg_wm_base), which a window "
                          "needs",
                          program_name);
            return false;
        }
        set_ribbon_surfaces(SurfacePlace::window, options.fullscreen, options.show_frame_rate);
        return true;
    }
    if (globals.layer_shell == nullptr) {
        write_message(message, sizeof message,
                      "%s: the compositor has no layer shell (zwlr_layer_shell_v1), which %s "
                      "needs; use --fullscreen instead",
                      program_name,
                      options.role == WaylandRole::background ? "--background" : "--overlay");
        return false;
    }
    set_ribbon_surfaces(
        options.role == WaylandRole::background ? SurfacePlace::background : SurfacePlace::overlay,
        false, options.show_frame_rate);
    return true;
}

int finish() {
    for (int entry = 0; entry < most_outputs; ++entry) {
        if (outcome != Outcome::compositor_gone) {
            close_ribbon_surface(entry);
        }
    }
    end_battery_watch();
    switch (outcome) {
        case Outcome::running:
        case Outcome::ended:
            end_egl();
            return 0;
        case Outcome::failed:
            end_egl();
            break;
        case Outcome::compositor_gone:
            describe_connection_failure(program_name, message, sizeof message);
            break;
    }
    print_line(message);
    return 1;
}

}  // namespace

int run_ribbons(const WaylandOptions& chosen_options, const char* program) {
    options = chosen_options;
    program_name = program;
    layers = options.role != WaylandRole::window;
    if (!connect_wayland(program, message, sizeof message)) {
        if (ending_requested()) {
            return 0;  // ended while the compositor had not answered yet
        }
        print_line(message);
        return 1;
    }
    if (!start_surfaces()) {
        print_line(message);
        return 1;
    }

    // Before EGL loads the driver, which reads the variable when it starts.
    choosing_threads = getenv("LP_NUM_THREADS") == nullptr;
    if (choosing_threads) {
        apply_threads(rasteriser_threads_for_pixels(expected_pixels(), options.delay_microseconds));
    }
    if (!start_graphics()) {
        print_line(message);
        return 1;
    }

    if (options.role == WaylandRole::background) {
        start_window_cover();
        if (options.on_battery == OnBattery::pause) {
            start_battery_watch();
        }
    }
    if (!layers) {
        if (!open_ribbon_surface(window_entry, 0, program, message, sizeof message)) {
            outcome = Outcome::failed;
            return finish();
        }
        start_surface_input(InputRule::window, nullptr);
    } else if (options.role == WaylandRole::overlay) {
        start_surface_input(InputRule::saver, note_pointer);
    }

    const PacedFrameCalls calls{monotonic_microseconds, handle_events, layers ? most_outputs : 1,
                                surface_state,          draw_frame,    wait_until};
    run_paced_frames(calls, options.delay_microseconds);
    return finish();
}

#include "wayland/surface_process.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/monotonic_clock.h"
#include "frame/frame_deadline.h"
#include "frame/frame_sequence.h"
#include "frame/rasteriser_threads.h"
#include "wayland/egl_surface.h"
#include "wayland/event_wait.h"
#include "wayland/message_line.h"
#include "wayland/ribbon_surface.h"
#include "wayland/surface_geometry.h"
#include "wayland/surface_input.h"
#include "wayland/wayland_connection.h"

namespace {

// Whether the output a layer surface covers is still there, as the same global.
bool output_present(int slot, std::uint32_t name) {
    const OutputRecord& record = wayland().outputs[slot];
    return record.present && record.name == name;
}

// Frame after frame until something ends it. A frame is drawn when it is due by the delay and
// the compositor has asked for one; in between the process waits for the compositor's events
// and the signals, using no processor time while the surface is hidden.
SurfaceOutcome run_frames(const SurfaceRun& run, int slot, const char* program, char* message,
                          std::size_t size) {
    std::int64_t due = monotonic_microseconds();
    for (;;) {
        if (ending_requested() || input_ended()) {
            return SurfaceOutcome::ended;
        }
        if (ribbon_surface_closed()) {
            return run.role == WaylandRole::window ? SurfaceOutcome::ended
                                                   : SurfaceOutcome::output_gone;
        }
        if (slot >= 0 && !output_present(slot, run.output_name)) {
            return SurfaceOutcome::output_gone;
        }
        std::int64_t wait = -1;  // until the compositor asks for a frame
        if (ribbon_surface_wants_frame()) {
            const std::int64_t left = due - monotonic_microseconds();
            if (left <= 0) {
                if (!draw_ribbon_frame()) {
                    break;
                }
                due = next_frame_deadline(due, monotonic_microseconds(), run.delay_microseconds);
                continue;  // a frame's callback is awaited now: the wait lets the signals in
            }
            wait = left;
        }
        if (!wait_for_wayland(nullptr, 0, wait)) {
            break;
        }
    }
    // The swap or the connection failed: the compositor went away, or ended the connection.
    if (wayland_connection_failed() || !wait_for_wayland(nullptr, 0, 0)) {
        describe_connection_failure(program, message, size);
        return SurfaceOutcome::compositor_gone;
    }
    write_message(message, size, "%s: EGL could not present a frame", program);
    return SurfaceOutcome::failed;
}

// The picture's size in pixels before a configure says it, for the software rasteriser's
// threads: the current mode of the output a layer surface covers; for the window, the largest
// output's when it asks for full screen, else its default size at the largest output scale.
PixelSize expected_picture_size(const SurfaceRun& run, int output_slot) {
    const WaylandGlobals& globals = wayland();
    if (output_slot >= 0) {
        const OutputRecord& output = globals.outputs[output_slot];
        return {output.width, output.height};
    }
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
    if (run.fullscreen && largest.width > 0) {
        return largest;
    }
    scale = drawing_scale(scale);
    return {default_window_size.width * scale, default_window_size.height * scale};
}

}  // namespace

SurfaceOutcome run_surface(const SurfaceRun& run, const char* program, char* message,
                           std::size_t size) {
    if (!connect_wayland(program, message, size)) {
        return SurfaceOutcome::failed;
    }
    const WaylandGlobals& globals = wayland();
    int slot = -1;
    RibbonSurfaceStart start{SurfacePlace::window, run.fullscreen, -1, run.show_frame_rate};
    if (run.role == WaylandRole::window) {
        if (globals.window_manager == nullptr) {
            write_message(message, size,
                          "%s: the compositor has no xdg-shell (xdg_wm_base), which a window needs",
                          program);
            return SurfaceOutcome::failed;
        }
    } else {
        slot = output_slot_of_name(run.output_name);
        if (slot < 0) {
            return SurfaceOutcome::output_gone;  // unplugged while the process started
        }
        if (globals.layer_shell == nullptr) {
            write_message(message, size, "%s: the compositor has no layer shell", program);
            return SurfaceOutcome::failed;
        }
        start.place =
            run.role == WaylandRole::background ? SurfacePlace::background : SurfacePlace::overlay;
        start.output_slot = slot;
    }

    // Before EGL loads the driver, which reads the variable once.
    const PixelSize picture = expected_picture_size(run, slot);
    choose_rasteriser_threads(picture.width, picture.height, run.delay_microseconds);
    char reason[160];
    if (!start_egl(globals.display, reason, sizeof reason)) {
        write_message(message, size,
                      "%s: no desktop OpenGL through EGL on this Wayland display (%s); run vorlin "
                      "through Xwayland instead",
                      program, reason);
        return SurfaceOutcome::failed;
    }
    if (!open_ribbon_surface(start, program, message, size)) {
        return SurfaceOutcome::failed;
    }
    if (run.role == WaylandRole::window) {
        start_surface_input(InputRule::window, nullptr);
    } else if (run.role == WaylandRole::overlay) {
        start_surface_input(InputRule::saver, run.pointer_seen);
    }

    // The fixed render state, then the simulation with this ribbon's seed.
    start_frames(run.seed_offset);
    const SurfaceOutcome outcome = run_frames(run, slot, program, message, size);
    if (outcome != SurfaceOutcome::compositor_gone) {
        end_egl();
    }
    return outcome;
}

// Vorlin as a screensaver: the program's simulation and picture, drawn with Xlib and GLX into
// the window XScreenSaver hands over (or the root window, or one of its own), at a steady pace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/monotonic_clock.h"
#include "frame/frame_sequence.h"
#include "frame/paced_frames.h"
#include "posix/ending_signals.h"
#include "render/frame_surface.h"
#include "saver_rules/message_line.h"
#include "xscreensaver/background_loop.h"
#include "xscreensaver/frame_rate_overlay.h"
#include "xscreensaver/glx_context.h"
#include "xscreensaver/saver_options.h"
#include "xscreensaver/window_position_seed.h"
#include "xscreensaver/x_window.h"

namespace {

char message[512];
bool show_frame_rate = false;

// The window as the render stage sees it: its size as the X server last reported it, and the
// frame presented by the buffer swap, with the frame rate drawn over it first under --fps.
void present_saver_frame() {
    if (show_frame_rate) {
        draw_frame_rate_overlay(saver_window_width(), saver_window_height(),
                                monotonic_microseconds());
    }
    swap_gl_buffers();
}

const FrameSurface saver_window_surface = {saver_window_width, saver_window_height,
                                           present_saver_frame};

// The line saying why is printed already. The daemon starts a saver that exits again at once,
// in a tight loop, so under it the saver waits instead, for the signal that ends it, for its
// parent's end (which sends that signal) or for its X server's end (Xlib's line, status 1);
// the status says what failed.
int failed_start(const SaverOptions& options, int status) {
    if (!options.under_daemon) {
        return status;
    }
    const int connection = watched_connection();
    while (!wait_for_ending_or_input(connection)) {
        discard_events();
    }
    return status;
}

// Frame after frame until the window ends or a signal asks to: each frame the simulation
// stages and the picture, then a sleep to the next deadline, woken by X events (so a new size
// or the window's end is seen during the sleep) and by the ending signals, which are looked at
// between frames.
bool handle_saver_events() {
    return handle_window_events() && !ending_requested();
}

void draw_saver_frame(int /*slot*/) {
    draw_next_frame(saver_window_surface);
}

// A deadline passed already while the loop looked at the others waits no time at all; only a
// negative one waits for input alone.
void wait_for_saver_input(std::int64_t deadline) {
    std::int64_t left = -1;
    if (deadline >= 0) {
        left = deadline - monotonic_microseconds();
        left = left < 0 ? 0 : left;
    }
    wait_for_input(saver_connection(), left);
}

const PacedFrameCalls saver_frame_calls = {monotonic_microseconds, handle_saver_events, 1, nullptr,
                                           draw_saver_frame,       wait_for_saver_input};

}  // namespace

int main(int argc, char** argv) {
    const char* program = program_name_from_path(argc > 0 ? argv[0] : "vorlin");
    const OptionResult parsed = parse_saver_options(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
    const SaverOptions& options = parsed.options;
    // Before the graphics library starts any thread, so that all of them leave the signals to
    // the saver's own.
    // The daemon expects its programs to end by the signal; a background in a user's session
    // ends like any program of the session, with 0.
    const bool background = options.source == WindowSource::background;
    start_ending_watch(EndingRule{background ? EndingWay::with_status : EndingWay::by_signal, 0,
                                  default_ending_grace, options.under_daemon});
    if (parsed.error != OptionError::none) {
        format_option_error(parsed, program, message, sizeof message);
        print_line(message);
        write_usage(stderr, program);
        return failed_start(options, 2);
    }
    if (options.help) {
        write_usage(stdout, program);
        return 0;
    }
    if (background) {
        return run_background(options, program);
    }
    if (!open_saver_window(options, program, message, sizeof message)) {
        print_line(message);
        return failed_start(options, 1);
    }

    show_frame_rate = options.show_frame_rate;
    if (show_frame_rate && !prepare_frame_rate_overlay(saver_display())) {
        static_cast<void>(std::fprintf(
            stderr, "%s: the X server has no font \"fixed\": --fps shows nothing\n", program));
        show_frame_rate = false;
    }

    // One saver per monitor starts at the same second under the daemon: the screen and the
    // window's place on it give each its own path.
    start_frames(
        window_position_seed_offset(saver_screen_number(), saver_window_x(), saver_window_y()));
    run_paced_frames(saver_frame_calls, options.delay_microseconds);
    close_saver_window();
    if (ending_requested()) {
        end_as_requested();
    }
    return 0;
}

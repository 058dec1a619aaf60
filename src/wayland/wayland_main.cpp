// Vorlin on Wayland: the program's simulation and picture, drawn with EGL on a Wayland
// compositor as a window, as the desktop's live background, or as a screensaver over every
// output, at a steady pace.
#include <cstdio>
#include <cstring>

#include "wayland/event_wait.h"
#include "wayland/message_line.h"
#include "wayland/output_supervisor.h"
#include "wayland/surface_process.h"
#include "wayland/wayland_options.h"

namespace {

char message[512];

const char* program_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
    // First, before the graphics library starts any thread.
    block_program_signals();
    const char* program = program_name(argc > 0 ? argv[0] : "vorlin-wayland");

    const WaylandOptionResult parsed = parse_wayland_options(argc, argv);
    if (parsed.error != WaylandOptionError::none) {
        format_wayland_option_error(parsed, program, message, sizeof message);
        print_line(message);
        write_wayland_usage(stderr, program);
        return 2;
    }
    const WaylandOptions& options = parsed.options;
    if (options.help) {
        write_wayland_usage(stdout, program);
        return 0;
    }
    if (options.role != WaylandRole::window) {
        return run_supervisor(options, program);
    }

    // The window is one surface: the program's own process draws it, seeded as the GLUT
    // program is.
    const SurfaceRun run{WaylandRole::window,
                         options.fullscreen,
                         options.delay_microseconds,
                         options.show_frame_rate,
                         0,
                         0,
                         nullptr};
    switch (run_surface(run, program, message, sizeof message)) {
        case SurfaceOutcome::ended:
        case SurfaceOutcome::output_gone:
            return 0;
        case SurfaceOutcome::failed:
        case SurfaceOutcome::compositor_gone:
            break;
    }
    print_line(message);
    return 1;
}

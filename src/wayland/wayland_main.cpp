// Vorlin on Wayland: the program's simulation and picture, drawn with EGL on a Wayland
// compositor as a window, as the desktop's live background, or as a screensaver over every
// output, at a steady pace, all in one process.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/ending_signals.h"
#include "saver_rules/message_line.h"
#include "wayland/overlay_lock.h"
#include "wayland/ribbon_program.h"
#include "wayland/wayland_options.h"

namespace {

char message[512];

}  // namespace

int main(int argc, char** argv) {
    // First, before the graphics library starts any thread. SIGTERM and SIGINT end the program
    // with 0, as an idle daemon and a desktop session expect; stuck in a call to a compositor
    // that does not answer, it still ends half a second later.
    start_ending_watch({EndingWay::with_status, 0, default_ending_grace, false});
    const char* program = program_name_from_path(argc > 0 ? argv[0] : "vorlin-wayland");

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
        // A usage that did not reach its reader is a failure, as for any output.
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
            write_message(message, sizeof message, "%s: cannot write the usage: %s", program,
                          std::strerror(errno));
            print_line(message);
            return 1;
        }
        return 0;
    }
    // Another screensaver covers this display already: the input that ends it ends what covers
    // the screen.
    if (options.role == WaylandRole::overlay && !take_overlay_lock()) {
        return 0;
    }
    return run_ribbons(options, program);
}

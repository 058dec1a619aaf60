#include "support/window_main_loop.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "glut/callbacks.h"
#include "glut/startup.h"
#include "support/scripted_clock.h"

namespace {
int (*taking_over)() = nullptr;
}  // namespace

// The toolkit's main loop, replaced: start-up is done, what comes now is the caller's.
extern "C" void glutMainLoop() {
    std::exit(taking_over());
}

int run_vorlin_then(std::uint32_t start_milliseconds, int (*take_over)(), int argc, char** argv) {
    taking_over = take_over;
    scripted_milliseconds = start_milliseconds;
    return run_vorlin(argc, argv);
}

void draw_scripted_frame() {
    scripted_milliseconds += scripted_frame_milliseconds;
    draw_frame();
}

void run_toolkit_events(int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        glutMainLoopEvent();
    }
}

// The floor under the saver's figures in bench/saver_benchmark.sh: a program that draws nothing,
// only clears the root window and swaps its buffers at the saver's pace, with the software
// rasteriser's threads chosen as the saver chooses them (unless LP_NUM_THREADS is set). What the
// saver costs above it is its picture; what this costs is the pace itself.
//
//   vorlin_clear_and_swap [--delay MICROSECONDS]   (default 30000; ends on SIGTERM)
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/monotonic_clock.h"
#include "frame/frame_deadline.h"
#include "saver_rules/rasteriser_threads.h"

namespace {

void sleep_until(std::int64_t microseconds) {
    timespec until{static_cast<time_t>(microseconds / 1000000),
                   static_cast<long>(microseconds % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::int64_t delay = default_frame_delay;
    if (argc == 3 && std::strcmp(argv[1], "--delay") == 0) {
        delay = std::strtoll(argv[2], nullptr, 10);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: vorlin_clear_and_swap [--delay MICROSECONDS]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vorlin_clear_and_swap: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);

    // As the saver does, before the first call that loads the driver.
    static char setting[32];
    const int threads = rasteriser_threads(attributes.width, attributes.height, delay);
    if (getenv("LP_NUM_THREADS") == nullptr && threads != driver_rasteriser_threads) {
        std::snprintf(setting, sizeof setting, "LP_NUM_THREADS=%d", threads);
        putenv(setting);
    }

    int wanted[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(display, screen, wanted);
    GLXContext context =
        visual != nullptr ? glXCreateContext(display, visual, nullptr, True) : nullptr;
    if (context == nullptr || glXMakeCurrent(display, root, context) == False) {
        std::fprintf(stderr, "vorlin_clear_and_swap: no OpenGL context on the root window\n");
        return 1;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    std::int64_t due = monotonic_microseconds();
    for (;;) {
        glViewport(0, 0, attributes.width, attributes.height);
        glClear(GL_COLOR_BUFFER_BIT);
        glXSwapBuffers(display, root);
        due = next_frame_deadline(due, monotonic_microseconds(), delay);
        sleep_until(due);
    }
}

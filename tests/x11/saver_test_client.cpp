// What the saver's X tests need and the shell tools lack.
//
//   saver_test_client windows [GEOMETRY...]
//     Makes and maps one plain window per WIDTHxHEIGHT+X+Y on the default screen, as another
//     client (the daemon, a settings preview) would own it, prints each id as 0x... on its own
//     line, then obeys lines on standard input: "destroy ID" destroys that window and prints
//     "destroyed ID" once the X server has done it; "clear ID" paints the window (the root
//     window too) with its background again and prints "cleared ID". The connection stays open
//     until the input ends, so a window ends only when it is destroyed, never because its owner
//     left.
//
//   saver_test_client next-second
//     Returns just after the monotonic clock's next whole second, so that programs started
//     next read the same whole second, as savers on several screens do under the daemon.
#include <X11/Xlib.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int make_windows(int count, char** geometries) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "saver_test_client: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    for (int index = 0; index < count; ++index) {
        unsigned width = 0;
        unsigned height = 0;
        int x = 0;
        int y = 0;
        if (std::sscanf(geometries[index], "%ux%u+%d+%d", &width, &height, &x, &y) != 4) {
            std::fprintf(stderr, "saver_test_client: not WIDTHxHEIGHT+X+Y: %s\n",
                         geometries[index]);
            return 2;
        }
        const Window window =
            XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                BlackPixel(display, screen), BlackPixel(display, screen));
        XMapWindow(display, window);
        std::printf("0x%lx\n", window);
    }
    XSync(display, False);
    std::fflush(stdout);

    char line[128];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        unsigned long window = 0;
        if (std::sscanf(line, "destroy %lx", &window) == 1) {
            XDestroyWindow(display, window);
            XSync(display, False);
            std::printf("destroyed 0x%lx\n", window);
            std::fflush(stdout);
        } else if (std::sscanf(line, "clear %lx", &window) == 1) {
            XClearWindow(display, window);
            XSync(display, False);
            std::printf("cleared 0x%lx\n", window);
            std::fflush(stdout);
        }
    }
    XCloseDisplay(display);
    return 0;
}

int wait_for_next_second() {
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    // 10 ms into the next second.
    timespec until{moment.tv_sec + 1, 10000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "windows") == 0) {
        return make_windows(argc - 2, argv + 2);
    }
    if (argc == 2 && std::strcmp(argv[1], "next-second") == 0) {
        return wait_for_next_second();
    }
    std::fprintf(stderr, "usage: saver_test_client windows [GEOMETRY...] | next-second\n");
    return 2;
}

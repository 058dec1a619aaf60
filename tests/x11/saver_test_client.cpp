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
//   saver_test_client desktop GEOMETRY
//     Stands in for a desktop's own window (a file manager's icons): a grey window of the
//     desktop's type (_NET_WM_WINDOW_TYPE_DESKTOP) at WIDTHxHEIGHT+X+Y. Prints its id as 0x...,
//     then a line for each click and key it receives, "button B at X Y" (on the screen) and
//     "key", until it is ended.
//
//   saver_test_client next-second
//     Returns just after the monotonic clock's next whole second, so that programs started
//     next read the same whole second, as savers on several screens do under the daemon.
//
//   saver_test_client orphan SECONDS COMMAND...
//     Runs COMMAND as the child of a process of its own that ends after SECONDS, as the
//     daemon's xscreensaver-gfx may end under a saver. The client takes the orphan in (it is
//     the child subreaper), waits up to 5 s more for it and prints one line: "ended N.N s after
//     its parent by signal S", "... with status S", or "still running 5 s after its parent",
//     when it ends it with SIGKILL. So the orphan is always collected, never left to init.
//
//   saver_test_client input-shape ID [whole]
//     Prints the input shape of window ID, its rectangles as WIDTHxHEIGHT+X+Y on one line, or
//     "empty". With "whole" it first gives the window its whole area back as its input shape, as
//     a window manager may do to a frame it made.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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

int make_desktop_window(const char* geometry) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "saver_test_client: cannot open the display\n");
        return 1;
    }
    unsigned width = 0;
    unsigned height = 0;
    int x = 0;
    int y = 0;
    if (std::sscanf(geometry, "%ux%u+%d+%d", &width, &height, &x, &y) != 4) {
        std::fprintf(stderr, "saver_test_client: not WIDTHxHEIGHT+X+Y: %s\n", geometry);
        return 2;
    }
    const int screen = DefaultScreen(display);
    const unsigned long grey = 0x606060;
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width,
                                              height, 0, grey, grey);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    XStoreName(display, window, "desktop");
    XSelectInput(display, window, ButtonPressMask | KeyPressMask);
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) {
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == ButtonPress) {
            std::printf("button %u at %d %d\n", event.xbutton.button, event.xbutton.x_root,
                        event.xbutton.y_root);
        } else if (event.type == KeyPress) {
            std::printf("key\n");
        }
        std::fflush(stdout);
    }
}

int print_input_shape(Window window, bool whole) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "saver_test_client: cannot open the display\n");
        return 1;
    }
    int event_base = 0;
    int error_base = 0;
    if (XShapeQueryExtension(display, &event_base, &error_base) == False) {
        std::fprintf(stderr, "saver_test_client: the display has no SHAPE extension\n");
        return 1;
    }
    if (whole) {
        XShapeCombineMask(display, window, ShapeInput, 0, 0, None, ShapeSet);
    }
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
    if (count == 0) {
        std::printf("empty\n");
    }
    for (int index = 0; index < count; ++index) {
        std::printf("%ux%u+%d+%d%c", rectangles[index].width, rectangles[index].height,
                    rectangles[index].x, rectangles[index].y, index + 1 < count ? ' ' : '\n');
    }
    if (rectangles != nullptr) {
        XFree(rectangles);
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

double seconds_since(const timespec& start) {
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    return static_cast<double>(moment.tv_sec - start.tv_sec) +
           static_cast<double>(moment.tv_nsec - start.tv_nsec) * 1e-9;
}

int run_orphan(double parent_seconds, char** command) {
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("saver_test_client: PR_SET_CHILD_SUBREAPER");
        return 1;
    }
    int to_client[2];
    if (pipe(to_client) != 0) {
        std::perror("saver_test_client: pipe");
        return 1;
    }
    const pid_t parent = fork();
    if (parent == 0) {
        const pid_t child = fork();
        if (child == 0) {
            close(to_client[0]);
            close(to_client[1]);
            execvp(command[0], command);
            std::perror("saver_test_client: exec");
            _exit(127);
        }
        const auto whole = static_cast<time_t>(parent_seconds);
        timespec wait{whole,
                      static_cast<long>((parent_seconds - static_cast<double>(whole)) * 1e9)};
        nanosleep(&wait, nullptr);
        // The child's id, then the parent goes.
        if (write(to_client[1], &child, sizeof child) != static_cast<ssize_t>(sizeof child)) {
            _exit(1);
        }
        _exit(0);
    }
    close(to_client[1]);
    pid_t orphan = 0;
    if (read(to_client[0], &orphan, sizeof orphan) != static_cast<ssize_t>(sizeof orphan)) {
        std::fprintf(stderr, "saver_test_client: the parent did not report its child\n");
        return 1;
    }
    waitpid(parent, nullptr, 0);
    timespec parent_gone{};
    clock_gettime(CLOCK_MONOTONIC, &parent_gone);
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(orphan, &status, WNOHANG);
        if (ended == orphan) {
            if (WIFSIGNALED(status)) {
                std::printf("ended %.1f s after its parent by signal %d\n",
                            seconds_since(parent_gone), WTERMSIG(status));
            } else {
                std::printf("ended %.1f s after its parent with status %d\n",
                            seconds_since(parent_gone), WEXITSTATUS(status));
            }
            return 0;
        }
        if (seconds_since(parent_gone) > 5.0) {
            kill(orphan, SIGKILL);
            waitpid(orphan, nullptr, 0);
            std::printf("still running 5 s after its parent\n");
            return 0;
        }
        timespec tick{0, 20000000};
        nanosleep(&tick, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "windows") == 0) {
        return make_windows(argc - 2, argv + 2);
    }
    if (argc == 3 && std::strcmp(argv[1], "desktop") == 0) {
        return make_desktop_window(argv[2]);
    }
    if ((argc == 3 || (argc == 4 && std::strcmp(argv[3], "whole") == 0)) &&
        std::strcmp(argv[1], "input-shape") == 0) {
        return print_input_shape(std::strtoul(argv[2], nullptr, 0), argc == 4);
    }
    if (argc == 2 && std::strcmp(argv[1], "next-second") == 0) {
        return wait_for_next_second();
    }
    if (argc >= 4 && std::strcmp(argv[1], "orphan") == 0) {
        return run_orphan(std::strtod(argv[2], nullptr), argv + 3);
    }
    std::fprintf(
        stderr,
        "usage: saver_test_client windows [GEOMETRY...] | desktop GEOMETRY | next-second | "
        "orphan SECONDS COMMAND... | input-shape ID [whole]\n");
    return 2;
}

#include "xscreensaver/background_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/monotonic_clock.h"
#include "frame/several_ribbons.h"
#include "frame/simulation_state.h"
#include "render/frame_surface.h"
#include "saver_rules/message_line.h"
#include "saver_rules/rasteriser_threads.h"
#include "xscreensaver/desktop_monitors.h"
#include "xscreensaver/frame_rate_overlay.h"
#include "xscreensaver/glx_context.h"
#include "xscreensaver/window_position_seed.h"
#include "xscreensaver/window_tree.h"

namespace {

struct BackgroundWindow {
    Window window;
    MonitorArea area;
    bool obscured;
    bool exposed;
    SimulationState ribbon;
};

Display* display = nullptr;
int screen_number = 0;
Visual* visual = nullptr;
int depth = 0;
Colormap colormap = 0;
GLXContext context = nullptr;
bool show_frame_rate = false;
// The SHAPE extension's first event code, for ShapeNotify.
int shape_event_base = 0;

BackgroundWindow windows[most_background_monitors];
int window_count = 0;
// The window whose frame is drawn, for the render stage's size callbacks.
int drawn = 0;

// X errors arrive long after the request: a client that went away between the window
// manager's list and a look at it, for one. They are let go: the end of one of the background's
// own windows comes as its DestroyNotify. Without the handler Xlib would print the error and end
// the process.
int ignore_x_error(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

const char* program_name = "vorlin";

// Xlib's own line for a lost server depends on the errno that some other call left behind
// ("X connection to ... broken", or "XIO: fatal IO error 22 ..." on two lines): the background
// says it in one line of its own. Xlib ends the process with status 1 when this returns.
int report_lost_display(Display* lost) {
    static_cast<void>(std::fprintf(stderr, "%s: lost the connection to the X display '%s'\n",
                                   program_name, DisplayString(lost)));
    return 0;
}

int drawn_width() {
    return windows[drawn].area.width;
}

int drawn_height() {
    return windows[drawn].area.height;
}

void present_drawn_frame() {
    // The figure of the first monitor's window: every window is drawn as often.
    if (show_frame_rate && drawn == 0) {
        draw_frame_rate_overlay(drawn_width(), drawn_height(), monotonic_microseconds());
    }
    glXSwapBuffers(display, windows[drawn].window);
}

const FrameSurface drawn_surface = {drawn_width, drawn_height, present_drawn_frame};

Atom atom(const char* name) {
    return XInternAtom(display, name, False);
}

void set_atoms(Window window, const char* property, const Atom* values, int count) {
    XChangeProperty(display, window, atom(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

// What a window manager needs to keep the window where the desktop's own window would be: the
// desktop type, below the rest, sticky, out of taskbars and pagers, never given the focus, at
// the monitor's place and size.
void describe_window(Window window, const MonitorArea& area) {
    XStoreName(display, window, "Vorlin");
    static char class_name[] = "vorlin";
    static char class_class[] = "Vorlin";
    XClassHint class_hint{class_name, class_class};
    XSetClassHint(display, window, &class_hint);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = False;
    hints.initial_state = NormalState;
    XSetWMHints(display, window, &hints);
    XSizeHints size{};
    size.flags = USPosition | USSize | PMinSize | PMaxSize;
    size.x = area.x;
    size.y = area.y;
    size.width = size.min_width = size.max_width = area.width;
    size.height = size.min_height = size.max_height = area.height;
    XSetWMNormalHints(display, window, &size);

    const Atom type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    set_atoms(window, "_NET_WM_WINDOW_TYPE", &type, 1);
    const Atom states[] = {atom("_NET_WM_STATE_BELOW"), atom("_NET_WM_STATE_STICKY"),
                           atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    set_atoms(window, "_NET_WM_STATE", states, 4);
    const unsigned long every_desktop = 0xFFFFFFFFu;
    XChangeProperty(display, window, atom("_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&every_desktop), 1);
}

void make_window(const MonitorArea& area) {
    BackgroundWindow& entry = windows[window_count];
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    // No background: the server leaves an exposed part as it is until the next frame, rather
    // than clearing it to a colour first.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask | ExposureMask;
    entry.window = XCreateWindow(
        display, RootWindow(display, screen_number), area.x, area.y,
        static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), 0, depth,
        InputOutput, visual, CWColormap | CWBackPixmap | CWBorderPixel | CWEventMask, &attributes);
    entry.area = area;
    entry.obscured = false;
    entry.exposed = false;
    describe_window(entry.window, area);
    // An empty input shape: the pointer's clicks and moves fall through to the window under it.
    XShapeCombineRectangles(display, entry.window, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                            Unsorted);
    XMapWindow(display, entry.window);
    // Without a window manager nothing else puts it under the other windows.
    XLowerWindow(display, entry.window);
    ++window_count;

    glXMakeCurrent(display, entry.window, context);
    start_frames_in(&entry.ribbon, window_position_seed_offset(screen_number, area.x, area.y));
}

void drop_window(int index) {
    glXMakeCurrent(display, None, nullptr);
    XDestroyWindow(display, windows[index].window);
    for (int next = index + 1; next < window_count; ++next) {
        windows[next - 1] = windows[next];
    }
    --window_count;
}

Atom stacking_list = 0;
Atom window_type = 0;
Atom desktop_type = 0;

bool is_own(Window window) {
    for (int index = 0; index < window_count; ++index) {
        if (windows[index].window == window) {
            return true;
        }
    }
    return false;
}

bool is_desktop_window(Window window) {
    unsigned char* items = nullptr;
    const unsigned long count = read_property(display, window, window_type, XA_ATOM, 8, &items);
    bool desktop = false;
    for (unsigned long index = 0; index < count; ++index) {
        desktop = desktop || reinterpret_cast<unsigned long*>(items)[index] == desktop_type;
    }
    if (items != nullptr) {
        XFree(items);
    }
    return desktop;
}

// The rasteriser's threads for the monitors there at the start, before the first GLX call, which
// loads the driver that reads them once: each monitor's ribbon as many as it would take alone,
// added up, since every ribbon costs its own geometry besides its pixels (two monitors of
// 1280 x 1024 drew 23 frames a second each with one thread, 29 to 32 with two). Where a monitor
// would take the driver's count, or all of them more than its most, the driver's count stays.
void choose_background_threads(std::int64_t delay) {
    if (getenv("LP_NUM_THREADS") != nullptr) {
        return;
    }
    MonitorArea areas[most_background_monitors];
    const int count = list_monitors(display, screen_number, areas);
    int threads = 0;
    for (int index = 0; index < count; ++index) {
        const int alone = rasteriser_threads(areas[index].width, areas[index].height, delay);
        if (alone == driver_rasteriser_threads) {
            return;
        }
        threads += alone;
    }
    if (threads <= most_rasteriser_threads) {
        set_rasteriser_threads(threads);
    }
}

}  // namespace

bool open_background(const SaverOptions& options, const char* program, char* message,
                     std::size_t size) {
    if (!open_gl_display(display, program, message, size)) {
        return false;
    }
    XSetErrorHandler(ignore_x_error);
    program_name = program;
    XSetIOErrorHandler(report_lost_display);
    // A request written to a server that has just gone would raise SIGPIPE, which ends the
    // process before Xlib sees the broken connection (status 141, no line): ignored, the write
    // fails and the handler above says so, with status 1.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    int shape_error_base = 0;
    int shape_major = 0;
    int shape_minor = 0;
    if (XShapeQueryExtension(display, &shape_event_base, &shape_error_base) == False ||
        XShapeQueryVersion(display, &shape_major, &shape_minor) == 0 ||
        (shape_major == 1 && shape_minor < 1)) {
        // Without an input shape the windows would take the clicks meant for the desktop.
        write_message(message, size,
                      "%s: display '%s' has no input shapes (SHAPE 1.1): the background would "
                      "take the desktop's clicks",
                      program, DisplayString(display));
        return false;
    }
    screen_number = DefaultScreen(display);
    watch_monitors(display, screen_number);
    choose_background_threads(options.delay_microseconds);
    XVisualInfo* info = choose_drawable_visual(display, screen_number);
    if (info == nullptr) {
        write_message(message, size,
                      "%s: display '%s' has no double-buffered RGBA visual for OpenGL", program,
                      DisplayString(display));
        return false;
    }
    visual = info->visual;
    depth = info->depth;
    colormap = XCreateColormap(display, RootWindow(display, screen_number), visual, AllocNone);
    context = glXCreateContext(display, info, nullptr, True);
    XFree(info);
    if (context == nullptr) {
        write_message(message, size, "%s: cannot make an OpenGL context on display '%s'", program,
                      DisplayString(display));
        return false;
    }
    stacking_list = atom("_NET_CLIENT_LIST_STACKING");
    window_type = atom("_NET_WM_WINDOW_TYPE");
    desktop_type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    // The new stacking order once the window manager has taken the windows in, and at every
    // change after.
    XWindowAttributes root_attributes{};
    XGetWindowAttributes(display, RootWindow(display, screen_number), &root_attributes);
    XSelectInput(display, RootWindow(display, screen_number),
                 root_attributes.your_event_mask | PropertyChangeMask);
    follow_monitors();
    keep_above_desktop_windows();
    show_frame_rate = options.show_frame_rate;
    if (show_frame_rate && !prepare_frame_rate_overlay(display)) {
        static_cast<void>(std::fprintf(
            stderr, "%s: the X server has no font \"fixed\": --fps shows nothing\n", program));
        show_frame_rate = false;
    }
    return true;
}

Display* background_display() {
    return display;
}

int background_screen() {
    return screen_number;
}

void follow_monitors() {
    MonitorArea areas[most_background_monitors];
    const int count = list_monitors(display, screen_number, areas);
    bool kept[most_background_monitors] = {};
    for (int index = window_count - 1; index >= 0; --index) {
        BackgroundWindow& entry = windows[index];
        int match = -1;
        for (int area = 0; area < count; ++area) {
            if (!kept[area] && areas[area].x == entry.area.x && areas[area].y == entry.area.y) {
                match = area;
            }
        }
        if (match < 0) {
            drop_window(index);
            continue;
        }
        kept[match] = true;
        const MonitorArea& area = areas[match];
        if (area.width != entry.area.width || area.height != entry.area.height) {
            entry.area = area;
            XSizeHints size{};
            size.flags = USPosition | USSize | PMinSize | PMaxSize;
            size.x = area.x;
            size.y = area.y;
            size.width = size.min_width = size.max_width = area.width;
            size.height = size.min_height = size.max_height = area.height;
            XSetWMNormalHints(display, entry.window, &size);
            XMoveResizeWindow(display, entry.window, area.x, area.y,
                              static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height));
        }
    }
    for (int area = 0; area < count; ++area) {
        if (!kept[area] && window_count < most_background_monitors) {
            make_window(areas[area]);
        }
    }
    XFlush(display);
}

namespace {

// Whether `window` is one of the frames a window manager put around the background's windows.
bool is_frame_of_own(Window window) {
    const Window root = RootWindow(display, screen_number);
    for (int index = 0; index < window_count; ++index) {
        Window ancestor = windows[index].window;
        while (ancestor != root && ancestor != 0) {
            const Window parent = parent_window(display, ancestor);
            if (parent == window) {
                return true;
            }
            ancestor = parent;
        }
    }
    return false;
}

void take_no_input(Window window) {
    XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

}  // namespace

void let_clicks_through_frame(const XEvent* event) {
    if (event->type == shape_event_base + ShapeNotify) {
        // A window manager may shape its frame again after the background emptied it: openbox
        // gave a new frame its whole area back as it mapped it, when the background had been
        // quicker.
        const auto* shape = reinterpret_cast<const XShapeEvent*>(event);
        const bool empty = shape->shaped != False && shape->width == 0 && shape->height == 0;
        if (shape->kind == ShapeInput && !empty && is_frame_of_own(shape->window)) {
            take_no_input(shape->window);
            XFlush(display);
        }
        return;
    }
    if (event->type != ReparentNotify || !is_own(event->xreparent.window)) {
        return;
    }
    const Window root = RootWindow(display, screen_number);
    Window window = event->xreparent.parent;
    while (window != root && window != 0) {
        // Told first, then emptied: a shape set in between is told too.
        XShapeSelectInput(display, window, ShapeNotifyMask);
        take_no_input(window);
        window = parent_window(display, window);
    }
    XFlush(display);
}

bool is_stacking_change(const XEvent* event) {
    return event->type == PropertyNotify && event->xproperty.atom == stacking_list &&
           event->xproperty.window == RootWindow(display, screen_number);
}

void keep_above_desktop_windows() {
    unsigned char* items = nullptr;
    const unsigned long count = read_property(display, RootWindow(display, screen_number),
                                              stacking_list, XA_WINDOW, 1024, &items);
    // From the bottom up: a desktop's window of another client above the lowest of the
    // background's own.
    bool own_seen = false;
    bool desktop_above = false;
    for (unsigned long index = 0; index < count && !desktop_above; ++index) {
        const Window client = reinterpret_cast<unsigned long*>(items)[index];
        if (is_own(client)) {
            own_seen = true;
        } else if (own_seen && is_desktop_window(client)) {
            desktop_above = true;
        }
    }
    if (items != nullptr) {
        XFree(items);
    }
    if (desktop_above) {
        for (int index = 0; index < window_count; ++index) {
            XRaiseWindow(display, windows[index].window);
        }
        XFlush(display);
    }
}

int background_window_count() {
    return window_count;
}

Window background_window(int index) {
    return windows[index].window;
}

const MonitorArea& background_area(int index) {
    return windows[index].area;
}

int background_window_index(Window window) {
    for (int index = 0; index < window_count; ++index) {
        if (windows[index].window == window) {
            return index;
        }
    }
    return -1;
}

bool background_window_obscured(int index) {
    return windows[index].obscured;
}

void set_background_window_obscured(int index, bool obscured) {
    windows[index].obscured = obscured;
}

bool background_window_exposed(int index) {
    return windows[index].exposed;
}

void expose_background_window(int index) {
    windows[index].exposed = true;
}

void draw_background_frame(int index) {
    drawn = index;
    windows[index].exposed = false;
    glXMakeCurrent(display, windows[index].window, context);
    draw_next_frame_of(&windows[index].ribbon, drawn_surface);
}

void close_background() {
    if (display == nullptr) {
        return;
    }
    glXMakeCurrent(display, None, nullptr);
    if (context != nullptr) {
        glXDestroyContext(display, context);
    }
    while (window_count > 0) {
        drop_window(window_count - 1);
    }
    XCloseDisplay(display);
    display = nullptr;
}

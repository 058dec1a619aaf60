#include "xscreensaver/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <cstdio>

#include "saver_rules/message_line.h"
#include "saver_rules/rasteriser_threads.h"
#include "xscreensaver/glx_context.h"

namespace {

// A window of its own opens at this size; a window manager may choose another.
constexpr unsigned own_window_width = 640;
constexpr unsigned own_window_height = 480;

Display* display = nullptr;
Window window = 0;
int screen_number = 0;
bool own_window = false;
int window_width = 0;
int window_height = 0;
// The window's top left corner on its screen: a monitor's, for a window the daemon gives.
int window_x = 0;
int window_y = 0;
Atom wm_protocols = 0;
Atom wm_delete_window = 0;

// X errors arrive asynchronously, long after the call that caused them: the handler only
// counts them (Xlib may not be called from it), and the saver checks its window afterwards.
// Without it Xlib would print the raw error and end the process when another client destroys
// the window under it.
int x_errors = 0;
int x_errors_checked = 0;

int count_x_error(Display* /*display*/, XErrorEvent* /*error*/) {
    ++x_errors;
    return 0;
}

// Errors the X server reports for the requests made so far.
bool x_errors_since(int count) {
    XSync(display, False);
    return x_errors != count;
}

bool window_exists() {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

// A window another client made (the daemon's, the settings' preview, any given by id) or the
// root window: only its structure is watched, so the saver learns of a new size and of its end
// and takes no input that belongs to the other client.
XVisualInfo* use_foreign_window(Window id, const SaverOptions& options, const char* program,
                                char* message, std::size_t size) {
    const int errors = x_errors;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, id, &attributes) == 0) {
        write_message(message, size, "%s: no window 0x%lx on display '%s'", program, id,
                      DisplayString(display));
        return nullptr;
    }
    window = id;
    screen_number = XScreenNumberOfScreen(attributes.screen);
    window_width = attributes.width;
    window_height = attributes.height;
    XSelectInput(display, window, StructureNotifyMask);
    // Destroyed between the two requests: the selection failed, and no DestroyNotify will come.
    if (x_errors_since(errors) && !window_exists()) {
        write_message(message, size, "%s: window 0x%lx on display '%s' went away at start", program,
                      id, DisplayString(display));
        return nullptr;
    }
    Window child = 0;
    if (XTranslateCoordinates(display, window, RootWindow(display, screen_number), 0, 0, &window_x,
                              &window_y, &child) == 0) {
        window_x = window_y = 0;
    }
    // Mesa reads the variable when the first GLX call that needs its driver loads it (set after
    // glXQueryExtension it still counted, after glXChooseVisual no longer), so it is set here,
    // before the first GLX call: the check for GLX before it asks the X server, not GLX.
    choose_rasteriser_threads(window_width, window_height, options.delay_microseconds);
    XVisualInfo* info = drawable_visual(display, attributes.visual, screen_number);
    if (info == nullptr) {
        write_message(message, size,
                      "%s: OpenGL cannot draw double-buffered on the visual 0x%lx of window 0x%lx",
                      program, XVisualIDFromVisual(attributes.visual), id);
    }
    return info;
}

// A window of its own titled "Vorlin", as the GLUT program opens one: it ends on a key that
// types a character or when the window manager closes it.
XVisualInfo* make_own_window(const SaverOptions& options, const char* program, char* message,
                             std::size_t size) {
    screen_number = DefaultScreen(display);
    // Before the first GLX call, as for a foreign window.
    choose_rasteriser_threads(static_cast<int>(own_window_width),
                              static_cast<int>(own_window_height), options.delay_microseconds);
    XVisualInfo* info = choose_drawable_visual(display, screen_number);
    if (info == nullptr) {
        write_message(message, size,
                      "%s: display '%s' has no double-buffered RGBA visual for OpenGL", program,
                      DisplayString(display));
        return nullptr;
    }
    const Window root = RootWindow(display, screen_number);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, info->visual, AllocNone);
    attributes.background_pixel = BlackPixel(display, screen_number);
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask | KeyPressMask;
    window = XCreateWindow(display, root, 0, 0, own_window_width, own_window_height, 0, info->depth,
                           InputOutput, info->visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    own_window = true;
    window_width = static_cast<int>(own_window_width);
    window_height = static_cast<int>(own_window_height);

    XStoreName(display, window, "Vorlin");
    static char class_name[] = "vorlin";
    static char class_class[] = "Vorlin";
    XClassHint class_hint{class_name, class_class};
    XSetClassHint(display, window, &class_hint);
    wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wm_delete_window, 1);
    XMapWindow(display, window);
    return info;
}

// A key that types a character: one or more bytes from XLookupString, as in the GLUT program
// (Latin-1 keys; Return, Escape and the like included; arrows and function keys not).
bool types_character(XKeyEvent* key) {
    char typed[8];
    KeySym symbol = 0;
    return XLookupString(key, typed, sizeof typed, &symbol, nullptr) > 0;
}

}  // namespace

bool open_saver_window(const SaverOptions& options, const char* program, char* message,
                       std::size_t size) {
    if (!open_gl_display(display, program, message, size)) {
        return false;
    }
    XSetErrorHandler(count_x_error);

    XVisualInfo* info = nullptr;
    switch (options.source) {
        case WindowSource::named:
            info = use_foreign_window(options.window, options, program, message, size);
            break;
        case WindowSource::root:
            info = use_foreign_window(RootWindow(display, DefaultScreen(display)), options, program,
                                      message, size);
            break;
        case WindowSource::own_window:
            info = make_own_window(options, program, message, size);
            break;
        case WindowSource::background:
            break;  // the background's windows are its own (background_windows.h)
    }
    if (info == nullptr) {
        return false;
    }

    const int errors = x_errors;
    const bool started = start_gl_context(display, window, info);
    XFree(info);
    if (!started || x_errors_since(errors)) {
        write_message(message, size, "%s: cannot draw with OpenGL in window 0x%lx", program,
                      window);
        return false;
    }
    x_errors_checked = x_errors;
    return true;
}

Display* saver_display() {
    return display;
}

int saver_window_width() {
    return window_width;
}

int saver_window_height() {
    return window_height;
}

int saver_screen_number() {
    return screen_number;
}

int saver_window_x() {
    return window_x;
}

int saver_window_y() {
    return window_y;
}

int saver_connection() {
    return ConnectionNumber(display);
}

bool handle_window_events() {
    bool keep_running = true;
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        switch (event.type) {
            case ConfigureNotify:
                if (event.xconfigure.window == window) {
                    window_width = event.xconfigure.width;
                    window_height = event.xconfigure.height;
                }
                break;
            case DestroyNotify:
                if (event.xdestroywindow.window == window) {
                    keep_running = false;
                }
                break;
            case KeyPress:
                if (own_window && types_character(&event.xkey)) {
                    keep_running = false;
                }
                break;
            case ClientMessage:
                if (own_window && event.xclient.message_type == wm_protocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == wm_delete_window) {
                    keep_running = false;
                }
                break;
            default:
                break;
        }
    }
    // An error since the last look may be the window's end, as seen by a request in flight
    // when it went: asked once, the X server says whether it is still there.
    if (keep_running && x_errors != x_errors_checked) {
        keep_running = window_exists();
        x_errors_checked = x_errors;
    }
    return keep_running;
}

int watched_connection() {
    if (display == nullptr) {
        display = XOpenDisplay(nullptr);
    }
    return display != nullptr ? ConnectionNumber(display) : -1;
}

void discard_events() {
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
    }
}

void close_saver_window() {
    if (display == nullptr) {
        return;
    }
    end_gl_context();
    if (own_window) {
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    display = nullptr;
}

/*
 * Judges whether the desktop is out of sight from remembered state and fresh queries.
 * watch_hidden_desktop interns the atoms, selects the events and reads the starting state, so it
 * must run before the rest. is_hidden_desktop_change then keeps the two screen saver flags up to
 * date and tells the caller when to run find_covered_monitors, which reads the client list and the
 * clients' properties anew. That pass also selects the clients' events, so their changes are
 * reported only after it has seen them.
 */
#include "xscreensaver/hidden_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/extensions/scrnsaver.h>

#include "saver_rules/standing_still.h"
#include "xscreensaver/desktop_monitors.h"
#include "xscreensaver/window_tree.h"

namespace {

Window root = 0;
bool has_screen_saver_extension = false;
int screen_saver_event_base = 0;
bool has_dpms = false;
// Two flags, since either saver can start or end without the other; screen_saver_active is true
// while at least one is set.
bool server_saver_on = false;
bool daemon_saver_on = false;

Atom client_list = 0;
Atom current_desktop = 0;
Atom wm_state = 0;
Atom wm_desktop = 0;
Atom state_fullscreen = 0;
Atom state_maximized_vertically = 0;
Atom state_maximized_horizontally = 0;
Atom state_hidden = 0;
Atom saver_status = 0;
Atom saver_blank = 0;
Atom saver_lock = 0;

// A client's windows are watched for their state and their moves; more than this many are
// looked at in the order of the window manager's list (the oldest first).
constexpr long most_clients = 1024;

// The first item of a CARDINAL property, or `otherwise` without one.
unsigned long cardinal(Display* display, Window window, Atom property, unsigned long otherwise) {
    unsigned char* items = nullptr;
    unsigned long value = otherwise;
    if (read_property(display, window, property, XA_CARDINAL, 1, &items) > 0) {
        // Xlib returns the items of a 32-bit property as an array of longs, even where long is 64
        // bits wide, hence this cast and not one to a 32-bit type.
        value = reinterpret_cast<unsigned long*>(items)[0];
    }
    if (items != nullptr) {
        XFree(items);
    }
    return value;
}

void read_daemon_status(Display* display) {
    unsigned char* items = nullptr;
    // Cleared before the read, so a missing property, or one whose first item is neither BLANK nor
    // LOCK, means no saver.
    daemon_saver_on = false;
    if (read_property(display, root, saver_status, XA_INTEGER, 1, &items) > 0) {
        const Atom mode = reinterpret_cast<unsigned long*>(items)[0];
        daemon_saver_on = mode == saver_blank || mode == saver_lock;
    }
    if (items != nullptr) {
        XFree(items);
    }
}

// The client's state as the window manager keeps it: full screen, maximized both ways, hidden
// (iconified or shaded).
WindowOnOutput client_state(Display* display, Window client) {
    unsigned char* items = nullptr;
    const unsigned long count = read_property(display, client, wm_state, XA_ATOM, 64, &items);
    WindowOnOutput window{false, false, false, false};
    // Each direction has its own atom: a window maximized only vertically leaves `horizontally`
    // false and does not count as maximized. on_output stays false here, as find_covered_monitors
    // sets it for each monitor.
    bool vertically = false;
    bool horizontally = false;
    for (unsigned long index = 0; index < count; ++index) {
        const Atom state = reinterpret_cast<unsigned long*>(items)[index];
        window.fullscreen = window.fullscreen || state == state_fullscreen;
        vertically = vertically || state == state_maximized_vertically;
        horizontally = horizontally || state == state_maximized_horizontally;
        window.minimized = window.minimized || state == state_hidden;
    }
    if (items != nullptr) {
        XFree(items);
    }
    window.maximized = vertically && horizontally;
    return window;
}

// XSelectInput replaces this connection's whole event mask on a window, so the mask already
// selected on the root is read back and combined with the new one; otherwise events chosen earlier
// would stop.
void add_to_root_events(Display* display, long mask) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XSelectInput(display, root, attributes.your_event_mask | mask);
}

}  // namespace

void watch_hidden_desktop(Display* display, int screen) {
    root = RootWindow(display, screen);
    // False makes the server create a name it does not know yet, so the atoms are valid even when
    // the window manager or the daemon starts later.
    client_list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    current_desktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    wm_state = XInternAtom(display, "_NET_WM_STATE", False);
    wm_desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
    state_fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    state_maximized_vertically = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    state_maximized_horizontally = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
    state_hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    saver_status = XInternAtom(display, "_SCREENSAVER_STATUS", False);
    saver_blank = XInternAtom(display, "BLANK", False);
    saver_lock = XInternAtom(display, "LOCK", False);
    // Selected before read_daemon_status below: a change between the two steps still arrives as an
    // event and is not lost. The screen saver extension follows the same order, select and then
    // query.
    add_to_root_events(display, PropertyChangeMask);

    int error_base = 0;
    if (XScreenSaverQueryExtension(display, &screen_saver_event_base, &error_base) != False) {
        has_screen_saver_extension = true;
        XScreenSaverSelectInput(display, root, ScreenSaverNotifyMask);
        XScreenSaverInfo info{};
        if (XScreenSaverQueryInfo(display, root, &info) != 0) {
            server_saver_on = info.state == ScreenSaverOn;
        }
    }
    int dpms_event_base = 0;
    has_dpms = DPMSQueryExtension(display, &dpms_event_base, &error_base) != False &&
               DPMSCapable(display) != False;
    read_daemon_status(display);
}

bool is_hidden_desktop_change(Display* display, const XEvent* event) {
    // Extension events are numbered from a base the server assigns at run time, so this one cannot
    // be a case label in the switch below.
    if (has_screen_saver_extension && event->type == screen_saver_event_base + ScreenSaverNotify) {
        const auto* notice = reinterpret_cast<const XScreenSaverNotifyEvent*>(event);
        server_saver_on = notice->state == ScreenSaverOn;
        return true;
    }
    switch (event->type) {
        case PropertyNotify: {
            const Atom property = event->xproperty.atom;
            if (event->xproperty.window == root && property == saver_status) {
                read_daemon_status(display);
                return true;
            }
            return property == client_list || property == current_desktop || property == wm_state ||
                   property == wm_desktop;
        }
        // A client mapped, unmapped, moved or resized (a window manager's frame moves the
        // client's window with it and says so with a ConfigureNotify).
        case MapNotify:
        case UnmapNotify:
        case ConfigureNotify:
        case DestroyNotify:
            return event->xany.window != root;
        default:
            return false;
    }
}

void find_covered_monitors(Display* display, const MonitorArea* monitors, int count, bool* covered,
                           const Window* own_windows, int own_count) {
    // Cleared first, so an empty or missing client list leaves all monitors uncovered.
    for (int index = 0; index < count; ++index) {
        covered[index] = false;
    }
    unsigned char* items = nullptr;
    const unsigned long clients =
        read_property(display, root, client_list, XA_WINDOW, most_clients, &items);
    const unsigned long desktop = cardinal(display, root, current_desktop, 0);
    for (unsigned long client_index = 0; client_index < clients; ++client_index) {
        const Window client = reinterpret_cast<unsigned long*>(items)[client_index];
        bool own = false;
        for (int index = 0; index < own_count; ++index) {
            own = own || own_windows[index] == client;
        }
        if (own) {
            continue;
        }
        // Its state and its moves from now on; selecting again changes nothing.
        XSelectInput(display, client, PropertyChangeMask | StructureNotifyMask);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, client, &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;  // gone, iconified, or on another workspace where the manager unmaps
        }
        // A client without the property is taken to be on the current desktop and is not skipped.
        // If the root names no current desktop either, both values are 0 and still match.
        const unsigned long on_desktop = cardinal(display, client, wm_desktop, desktop);
        if (on_desktop != desktop && on_desktop != 0xFFFFFFFFu) {
            continue;
        }
        WindowOnOutput window = client_state(display, client);
        int x = 0;
        int y = 0;
        Window child = 0;
        // The attributes give a position relative to the parent, often a window manager's frame,
        // so the client's origin is translated to root coordinates before it is compared with the
        // monitors.
        if (XTranslateCoordinates(display, client, root, 0, 0, &x, &y, &child) == 0) {
            continue;
        }
        // With two monitors side by side, each 1920 wide, a client at x 1900 and 1920 wide has its
        // centre at 1900 + 960 = 2860, on the second. The upper bounds below are exclusive, so a
        // centre at exactly x 1920 is on the second alone.
        const int centre_x = x + attributes.width / 2;
        const int centre_y = y + attributes.height / 2;
        for (int index = 0; index < count; ++index) {
            const MonitorArea& monitor = monitors[index];
            // A window over several monitors counts for the one its centre is on.
            window.on_output = centre_x >= monitor.x && centre_x < monitor.x + monitor.width &&
                               centre_y >= monitor.y && centre_y < monitor.y + monitor.height;
            covered[index] = covered[index] || covers_output(window);
        }
    }
    if (items != nullptr) {
        XFree(items);
    }
}

bool screen_saver_active() {
    return server_saver_on || daemon_saver_on;
}

bool monitors_powered_down(Display* display) {
    if (!has_dpms) {
        return false;
    }
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    // A failed query or disabled DPMS counts as powered up; the level matters only while DPMS is
    // enabled.
    return DPMSInfo(display, &level, &enabled) != False && enabled != False && level != DPMSModeOn;
}

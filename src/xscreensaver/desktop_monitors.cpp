/*
 * Turns the screen's monitors into a list of distinct rectangles and recognises the X events after
 * which that list is stale. watch_monitors stores what the server supports and which root window
 * is watched; list_monitors and is_monitor_change read that state, so it has to run before them.
 * Listing goes from RandR to Xinerama to the whole screen, moving on only while no usable area has
 * been found.
 */
#include "xscreensaver/desktop_monitors.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

namespace {

bool has_randr_monitors = false;
// The server assigns extension event numbers at run time, so RandR's events are recognised as
// offsets from this base; 0 means there is no RandR.
int randr_event_base = 0;
Window watched_root = 0;

bool same_area(const MonitorArea& one, const MonitorArea& other) {
    return one.x == other.x && one.y == other.y && one.width == other.width &&
           one.height == other.height;
}

// Adds the area unless it is empty, already listed or beyond the table.
void add_area(MonitorArea (&areas)[most_background_monitors], int* count, MonitorArea area) {
    if (area.width <= 0 || area.height <= 0 || *count >= most_background_monitors) {
        return;
    }
    // Only an exact match counts as a clone: 1920x1080 at 0,0 listed twice gives one entry, while
    // 1280x720 at 0,0 beside it stays a second one.
    for (int index = 0; index < *count; ++index) {
        if (same_area(areas[index], area)) {
            return;
        }
    }
    areas[(*count)++] = area;
}

}  // namespace

void watch_monitors(Display* display, int screen) {
    watched_root = RootWindow(display, screen);
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (XRRQueryExtension(display, &randr_event_base, &error_base) != False &&
        XRRQueryVersion(display, &major, &minor) != 0) {
        // XRRGetMonitors needs RandR 1.5: 1.4 gives false here, 1.5 and 2.0 give true. Change
        // events are selected either way.
        has_randr_monitors = major > 1 || (major == 1 && minor >= 5);
        XRRSelectInput(
            display, watched_root,
            RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    // The root window's ConfigureNotify tells of a new screen size where RandR does not. The
    // root window's other structure events do not concern the background.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, watched_root, &attributes);
    // XSelectInput replaces this connection's whole mask on the window, so the events already
    // selected are read first and kept.
    XSelectInput(display, watched_root, attributes.your_event_mask | StructureNotifyMask);
}

int list_monitors(Display* display, int screen, MonitorArea (&areas)[most_background_monitors]) {
    int count = 0;
    if (has_randr_monitors) {
        int listed = 0;
        XRRMonitorInfo* monitors =
            XRRGetMonitors(display, RootWindow(display, screen), True, &listed);
        for (int index = 0; monitors != nullptr && index < listed; ++index) {
            add_area(areas, &count,
                     MonitorArea{monitors[index].x, monitors[index].y, monitors[index].width,
                                 monitors[index].height});
        }
        if (monitors != nullptr) {
            XRRFreeMonitors(monitors);
        }
    }
    // Also reached when RandR returned nothing but empty areas.
    if (count == 0 && XineramaIsActive(display) != False) {
        int listed = 0;
        XineramaScreenInfo* screens = XineramaQueryScreens(display, &listed);
        for (int index = 0; screens != nullptr && index < listed; ++index) {
            add_area(areas, &count,
                     MonitorArea{screens[index].x_org, screens[index].y_org, screens[index].width,
                                 screens[index].height});
        }
        if (screens != nullptr) {
            XFree(screens);
        }
    }
    if (count == 0) {
        areas[0] = MonitorArea{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
        count = 1;
    }
    return count;
}

bool is_monitor_change(XEvent* event) {
    if (event->type == ConfigureNotify) {
        return event->xconfigure.window == watched_root;
    }
    if (randr_event_base == 0) {
        return false;
    }
    if (event->type == randr_event_base + RRScreenChangeNotify) {
        // Refreshes the screen size Xlib holds, which DisplayWidth and DisplayHeight give to the
        // last fallback of list_monitors.
        XRRUpdateConfiguration(event);
        return true;
    }
    return event->type == randr_event_base + RRNotify;
}

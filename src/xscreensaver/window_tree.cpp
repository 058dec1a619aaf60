/*
 * Wraps two blocking Xlib queries, each a round trip to the X server, reporting failure as 0.
 */
#include "xscreensaver/window_tree.h"

#include <X11/Xlib.h>

unsigned long read_property(Display* display, Window window, Atom property, Atom type,
                            long most_items, unsigned char** items) {
    Atom actual_type = 0;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    *items = nullptr;
    // A missing property still returns Success, but with format 0, so the format test is what
    // rejects it.
    if (XGetWindowProperty(display, window, property, 0, most_items, False, type, &actual_type,
                           &actual_format, &count, &left, items) != Success ||
        actual_format != 32) {
        if (*items != nullptr) {
            XFree(*items);
            *items = nullptr;
        }
        return 0;
    }
    return count;
}

Window parent_window(Display* display, Window window) {
    Window tree_root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &tree_root, &parent, &children, &count) == 0) {
        return 0;
    }
    if (children != nullptr) {
        XFree(children);
    }
    // Also 0 for a root window, which has no parent, so 0 alone does not prove failure.
    return parent;
}

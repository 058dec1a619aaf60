#pragma once

#include <X11/Xlib.h>

// Small questions about other clients' windows that the moving background asks in several
// places: their 32-bit properties (EWMH's lists and states) and their parents (the frames a
// window manager puts around a window).

// The property's items as 32-bit values (longs, as Xlib gives them); the count read, 0 when
// there is none or it is not of 32-bit items. Xlib allocates `*items`: XFree when not null.
unsigned long read_property(Display* display, Window window, Atom property, Atom type,
                            long most_items, unsigned char** items);

// The window's parent; 0 when the X server cannot tell (the window is gone).
Window parent_window(Display* display, Window window);

#pragma once

#include <X11/Xlib.h>

#include "xscreensaver/desktop_monitors.h"

// What the X server tells of a desktop nobody can see, for the background's rule of standing
// still: the windows that cover a monitor entirely by their window manager's state (full screen,
// or maximized both ways: EWMH's _NET_WM_STATE of the clients in _NET_CLIENT_LIST), a screen
// saver at work (XScreenSaver's _SCREENSAVER_STATUS on the root window, or the X server's own,
// through its MIT-SCREEN-SAVER extension) and the monitors switched off (DPMS). Whether one of
// the background's own windows is fully obscured its own events tell.

// Asks for the events that tell of these: properties of the root window and of the clients, the
// screen saver extension's. Call once, after the display is open.
void watch_hidden_desktop(Display* display, int screen);

// Takes `event` into account; true when what covers the monitors may have changed, after which
// covered_monitors is asked again. Events of other kinds are left alone (false).
bool is_hidden_desktop_change(Display* display, const XEvent* event);

// For each of the `count` monitors, whether a visible client on the current workspace covers it
// by the shared rule (covers_output: full screen or maximized, not minimized), counted for the
// monitor its centre is on. Asks the X server, a few requests per
// client: call after a change, not every frame. The background's own `own_count` windows are
// passed over: their events are the background's.
void find_covered_monitors(Display* display, const MonitorArea* monitors, int count, bool* covered,
                           const Window* own_windows, int own_count);

// A screen saver is running: XScreenSaver's blank or lock, or the X server's own saver.
bool screen_saver_active();

// The monitors are switched off or in a power-saving state (DPMS standby, suspend or off). X
// sends no event for it: asked of the server each time.
bool monitors_powered_down(Display* display);

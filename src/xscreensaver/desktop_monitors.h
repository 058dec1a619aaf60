#pragma once

#include <X11/Xlib.h>

// The monitors of an X screen, as the background covers them: each its own window and ribbon.

struct MonitorArea {
    int x;  // the top left corner on the screen
    int y;
    int width;
    int height;
};

// The background keeps windows and ribbons in static storage for this many monitors; more are
// left without one (a video wall of more is not a desktop).
constexpr int most_background_monitors = 16;

// Finds out which extensions tell the monitors, and asks the X server to report their changes
// (RandR's screen and output changes, and the root window's new size) as events on the
// connection. Call once, before list_monitors.
void watch_monitors(Display* display, int screen);

// The screen's monitors: RandR's (1.5 and later, the monitors `xrandr --listmonitors` shows,
// set ones included), else Xinerama's screens, else the whole screen; a monitor shown twice (a
// clone) once. Writes up to most_background_monitors and returns how many, at least one.
int list_monitors(Display* display, int screen, MonitorArea (&areas)[most_background_monitors]);

// Whether `event` tells of a change of the monitors or of the screen's size, after which the
// monitors are listed again. Passes RandR's events to Xlib so that its idea of the screen
// follows.
bool is_monitor_change(XEvent* event);

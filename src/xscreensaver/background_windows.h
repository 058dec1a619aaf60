#pragma once

#include <X11/Xlib.h>

#include <cstddef>

#include "xscreensaver/desktop_monitors.h"
#include "xscreensaver/saver_options.h"

// The background's windows, one per monitor, each with a ribbon of its own: of the type a
// desktop's own window has (_NET_WM_WINDOW_TYPE_DESKTOP), below every other window, on every
// workspace, in no taskbar or pager, never focused, and with an empty input shape, so every
// click and key goes to what is under it. One OpenGL context draws them all in turn.

// Opens the display and the context and makes a window for each monitor. On failure returns
// false with one line, "PROGRAM: ...", in `message`.
bool open_background(const SaverOptions& options, const char* program, char* message,
                     std::size_t size);

Display* background_display();
int background_screen();

// Lists the monitors again and follows them: a window for a new one (its ribbon starts anew), a
// monitor at the same place keeps its window and ribbon at its new size, a monitor gone takes
// its window with it.
void follow_monitors();

int background_window_count();
Window background_window(int index);
const MonitorArea& background_area(int index);

// The entry of the window `window`, or -1 when it is none of the background's.
int background_window_index(Window window);

// What the X server told of a window's visibility and exposure, kept with the window, since the
// server tells it only when it changes: fully obscured (nothing of it shows), and a part to be
// drawn again (cleared by its next frame).
bool background_window_obscured(int index);
void set_background_window_obscured(int index, bool obscured);
bool background_window_exposed(int index);
void expose_background_window(int index);

// A window manager that frames its clients puts each window into a frame of its own, which
// would take the clicks the window lets through: once `event` says so (a ReparentNotify of one
// of the background's windows), the frames around it, up to the root window, get the same empty
// input shape, and get it again whenever `event` tells of another input shape on one of them (a
// ShapeNotify). They hold nothing but the window: a desktop window has no decoration.
void let_clicks_through_frame(const XEvent* event);

// Whether `event` tells of a new stacking order of the window manager's clients
// (_NET_CLIENT_LIST_STACKING), after which keep_above_desktop_windows is called.
bool is_stacking_change(const XEvent* event);

// A desktop's own window (xfdesktop's, pcmanfm's, caja's: of the desktop type too, and opaque)
// stacked above one of the background's windows would hide it whole: the background's windows
// are raised above it, which keeps them in the window manager's layer of desktop windows, under
// every other. Clicks go through them to the desktop's window all the same.
void keep_above_desktop_windows();

// Draws the next frame of the ribbon of window `index` and presents it.
void draw_background_frame(int index);

// Destroys the windows and the context and closes the display.
void close_background();

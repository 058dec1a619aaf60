#pragma once

#include <windows.h>

#include "render/frame_surface.h"
#include "windows_saver/monitor_ribbons.h"

// The saver's windows as the render stage sees them, through WGL: each window has a GL context
// of its own on its own device context, made current for that window's frame. The surface is
// that of the window whose context is current: its client size, and SwapBuffers on its device
// context, with the frame rate drawn over the picture first when it is shown.

// The GL windows kept at most: one per monitor's ribbon.
constexpr int most_gl_windows = most_monitors;

// Sets a double-buffered RGBA pixel format (no depth or other buffers, as the GLUT program asks
// for) on the window's device context, makes a new GL context on it and makes that current.
// Returns the window's number among the GL windows (0 for the first), or -1 when the driver
// offers no such format or context, or when most_gl_windows already have one.
int start_gl(HWND window);

// Makes the context of GL window `number` current, for its frame.
void make_gl_window_current(int number);

// Whether the frame rate is drawn in the top left corner of every frame (frame_rate_overlay.h).
void show_frame_rate(bool shown);

// What presenting a frame does on the current window, in two parts: the frame rate over the
// picture when it is shown, then the swap. The saver's surface does both; a test build of it
// may look at the back buffer between them.
void draw_frame_rate_if_shown();
void swap_current_window();

extern const FrameSurface wgl_window_surface;

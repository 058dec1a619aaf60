#pragma once

#include <windows.h>

#include "render/frame_surface.h"

// The saver's window as the render stage sees it, through WGL: its client size, and SwapBuffers
// on its own device context.

// Sets a double-buffered RGBA pixel format (no depth or other buffers, as the GLUT program asks
// for) on the window's device context and makes a new GL context current on it. False when the
// driver offers no such format or context.
bool start_gl(HWND window);

extern const FrameSurface wgl_window_surface;

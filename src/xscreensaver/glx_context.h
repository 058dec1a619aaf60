#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstddef>

// The saver's OpenGL context, through GLX: on the visual of the window it draws in, RGBA and
// double-buffered as the GLUT program asks for, with no depth or other buffers.

// Whether the display offers GLX at all. Asked of the X server alone: the graphics driver is
// not loaded yet.
bool display_has_glx(Display* display);

// Opens the X display that DISPLAY names, for drawing with OpenGL: sets `display` to it (null
// when there is none) and returns whether it opened and offers GLX. When it did not, `message`
// holds the line that says why, headed by `program`. A display without GLX is left open: the
// caller still watches it (a saver under the daemon waits for its server's end).
bool open_gl_display(Display*& display, const char* program, char* message, std::size_t size);

// The visual of a window another client made, as GLX sees it, if OpenGL can draw on it with RGBA
// and double buffering; nullptr otherwise. Xlib allocates it: XFree.
XVisualInfo* drawable_visual(Display* display, Visual* visual, int screen);

// A visual for a window of the saver's own; nullptr if the screen has none. Xlib allocates it:
// XFree.
XVisualInfo* choose_drawable_visual(Display* display, int screen);

// Makes a context on the visual and makes it current on the window. False when GLX refuses; the
// X server may still report an error for it later, which the caller checks.
bool start_gl_context(Display* display, Window window, XVisualInfo* visual);

// Swaps the window's buffers: the frame drawn since the last swap appears.
void swap_gl_buffers();

// Releases the context, if there is one; before the display is closed.
void end_gl_context();

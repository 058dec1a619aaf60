#pragma once

#include <wayland-client.h>

#include <cstddef>

#include "wayland/surface_geometry.h"

// The program's OpenGL context through EGL on the Wayland display: desktop OpenGL
// (EGL_OPENGL_API) in a context of the default version, which keeps the fixed-function calls the
// render stage makes, on an RGB configuration without alpha, so the picture is opaque, and with
// no depth or other buffers, as the GLUT program asks for.

// Starts EGL on the display and makes the context. On failure returns false with the step that
// failed, such as "eglBindAPI(EGL_OPENGL_API) failed, EGL error 0x300c", in `reason`.
bool start_egl(wl_display* display, char* reason, std::size_t size);

// The window the frames are drawn into, on the surface, at a size in buffer pixels, with the
// context made current on it and no waiting in the buffer swap (the program paces itself by the
// compositor's frame callbacks and its delay). False with the reason when EGL refuses.
bool start_egl_window(wl_surface* surface, PixelSize buffer, char* reason, std::size_t size);

// A new size for the buffers drawn from the next frame on.
void resize_egl_window(PixelSize buffer);

// Presents the frame drawn since the last swap: attaches it to the surface and commits it.
// False when EGL could not, as when the compositor went away.
bool swap_egl_buffers();

// Releases the window, the context and the display, if there are any.
void end_egl();

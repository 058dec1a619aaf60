#pragma once

#include <wayland-client.h>

#include <cstddef>

#include "wayland/surface_geometry.h"

// The program's one OpenGL context through EGL on the Wayland display, shared by the surfaces of
// every output: desktop OpenGL (EGL_OPENGL_API) in a context of the default version, which keeps
// the fixed-function calls the render stage makes, with no depth or other buffers, as the GLUT
// program asks for. Its configuration is 8 bits a channel with an alpha channel, ARGB8888 buffers
// where the driver has them, whose alpha the program draws as 1 in every pixel: the picture is
// opaque in every byte, and every compositor shows such buffers as they are (Mesa lists 10-bit
// configurations first, whose XRGB2101010 buffers weston's software renderer shows black and
// sway's converts at great cost on every frame; an XRGB8888 buffer's unused byte holds what the
// driver left there, which weston's software renderer reads as alpha).

// An EGL window surface on a Wayland surface.
struct EglWindow {
    void* native;   // wl_egl_window
    void* surface;  // EGLSurface
};

// Starts EGL on the display and makes the context. On failure returns false with the step that
// failed, such as "eglBindAPI(EGL_OPENGL_API) failed, EGL error 0x300c", in `reason`.
bool start_egl(wl_display* display, char* reason, std::size_t size);

// An EGL window on the surface at a size in buffer pixels, never waiting in its buffer swap (the
// program paces itself by the compositor's frame callbacks and its delay). False with the reason
// when EGL refuses.
bool open_egl_window(EglWindow* window, wl_surface* surface, PixelSize buffer, char* reason,
                     std::size_t size);

// Makes the context current on the window, for its frame. False when EGL refuses.
bool make_egl_window_current(const EglWindow& window);

// A new size for the window's buffers from its next frame on.
void resize_egl_window(const EglWindow& window, PixelSize buffer);

// Presents the frame drawn since the last swap: attaches it to the surface and commits it.
// False when EGL could not, as when the compositor went away.
bool swap_egl_window(const EglWindow& window);

// Releases the window, if there is one.
void close_egl_window(EglWindow* window);

// Releases the context and the display (the windows first), if there are any.
void end_egl();

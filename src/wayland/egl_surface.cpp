/*
 * Sets up desktop OpenGL on a Wayland surface through EGL, presents the frames and takes
 * everything down again. The calls share one display, config, context, surface and native window,
 * so a process holds one of each. start_egl comes first, since start_egl_window builds on the
 * display, config and context it leaves behind; resizing and swapping then need the window. A
 * failed start undoes nothing itself: what was made stays recorded for end_egl to release.
 */
#include "wayland/egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstddef>

#include "wayland/message_line.h"

namespace {

// Each handle holds its empty value until its object is made and gets it back on release, which is
// how end_egl tells what there is to destroy.
EGLDisplay egl_display = EGL_NO_DISPLAY;
EGLConfig egl_config = nullptr;
EGLContext egl_context = EGL_NO_CONTEXT;
EGLSurface egl_surface = EGL_NO_SURFACE;
wl_egl_window* egl_window = nullptr;

constexpr EGLint most_configs = 64;

// Reads the error of the latest EGL call in this thread, so it has to run before another EGL call
// replaces that. The constant false lets a caller report and return in one statement.
bool refuse(char* reason, std::size_t size, const char* step) {
    write_message(reason, size, "%s failed, EGL error 0x%04x", step,
                  static_cast<unsigned>(eglGetError()));
    return false;
}

}  // namespace

bool start_egl(wl_display* display, char* reason, std::size_t size) {
    egl_display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
    if (egl_display == EGL_NO_DISPLAY) {
        return refuse(reason, size, "eglGetPlatformDisplay");
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (eglInitialize(egl_display, &major, &minor) != EGL_TRUE) {
        return refuse(reason, size, "eglInitialize");
    }
    // The bound API decides what kind of context eglCreateContext makes, and EGL starts out with
    // OpenGL ES, so this must come before it.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        return refuse(reason, size, "eglBindAPI(EGL_OPENGL_API)");
    }
    // The colour sizes are minimums, and alpha is not mentioned, so configs with and without it
    // can both come back.
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_NONE};
    static EGLConfig configs[most_configs];
    EGLint count = 0;
    if (eglChooseConfig(egl_display, wanted, configs, most_configs, &count) != EGL_TRUE ||
        count < 1) {
        return refuse(reason, size, "eglChooseConfig (RGB, desktop OpenGL, a window)");
    }
    // The first without alpha: with alpha the compositor would blend the picture, whose alpha
    // the render stage leaves at the clear's 0, with what lies under it.
    egl_config = configs[0];
    for (EGLint index = 0; index < count; ++index) {
        EGLint alpha = 0;
        if (eglGetConfigAttrib(egl_display, configs[index], EGL_ALPHA_SIZE, &alpha) == EGL_TRUE &&
            alpha == 0) {
            egl_config = configs[index];
            break;
        }
    }
    // No attributes: OpenGL 1.0 or any later version compatible with it, never a core profile.
    egl_context = eglCreateContext(egl_display, egl_config, EGL_NO_CONTEXT, nullptr);
    if (egl_context == EGL_NO_CONTEXT) {
        return refuse(reason, size, "eglCreateContext (desktop OpenGL)");
    }
    return true;
}

bool start_egl_window(wl_surface* surface, PixelSize buffer, char* reason, std::size_t size) {
    egl_window = wl_egl_window_create(surface, buffer.width, buffer.height);
    if (egl_window == nullptr) {
        return refuse(reason, size, "wl_egl_window_create");
    }
    egl_surface = eglCreatePlatformWindowSurface(egl_display, egl_config, egl_window, nullptr);
    if (egl_surface == EGL_NO_SURFACE) {
        return refuse(reason, size, "eglCreatePlatformWindowSurface");
    }
    // Must precede eglSwapInterval, which acts on the surface bound to the current context.
    if (eglMakeCurrent(egl_display, egl_surface, egl_surface, egl_context) != EGL_TRUE) {
        return refuse(reason, size, "eglMakeCurrent");
    }
    // With an interval of 1 the swap would wait for the compositor's frame callback itself, and
    // wait for ever on a hidden surface, deaf to signals.
    if (eglSwapInterval(egl_display, 0) != EGL_TRUE) {
        return refuse(reason, size, "eglSwapInterval(0)");
    }
    return true;
}

void resize_egl_window(PixelSize buffer) {
    wl_egl_window_resize(egl_window, buffer.width, buffer.height, 0, 0);
}

bool swap_egl_buffers() {
    return eglSwapBuffers(egl_display, egl_surface) == EGL_TRUE;
}

void end_egl() {
    if (egl_display == EGL_NO_DISPLAY) {
        return;
    }
    // Unbinds first, because EGL puts off destroying a surface or context that is still current.
    eglMakeCurrent(egl_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl_surface != EGL_NO_SURFACE) {
        eglDestroySurface(egl_display, egl_surface);
        egl_surface = EGL_NO_SURFACE;
    }
    // The native window goes after the EGL surface built on it, which would otherwise refer to
    // freed memory.
    if (egl_window != nullptr) {
        wl_egl_window_destroy(egl_window);
        egl_window = nullptr;
    }
    if (egl_context != EGL_NO_CONTEXT) {
        eglDestroyContext(egl_display, egl_context);
        egl_context = EGL_NO_CONTEXT;
    }
    eglTerminate(egl_display);
    egl_display = EGL_NO_DISPLAY;
}

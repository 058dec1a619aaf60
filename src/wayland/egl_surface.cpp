#include "wayland/egl_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstddef>
#include <cstdint>

#include "saver_rules/message_line.h"

namespace {

EGLDisplay egl_display = EGL_NO_DISPLAY;
EGLConfig egl_config = nullptr;
EGLContext egl_context = EGL_NO_CONTEXT;
// The window the context was made current on last, so a frame that follows another on the same
// window does not make it current again.
EGLSurface current_surface = EGL_NO_SURFACE;

constexpr EGLint most_configs = 64;

// DRM's four-character codes, as Mesa reports them in EGL_NATIVE_VISUAL_ID on Wayland.
constexpr EGLint four_characters(char a, char b, char c, char d) {
    return static_cast<EGLint>(
        static_cast<std::uint32_t>(a) | (static_cast<std::uint32_t>(b) << 8) |
        (static_cast<std::uint32_t>(c) << 16) | (static_cast<std::uint32_t>(d) << 24));
}
constexpr EGLint format_xrgb8888 = four_characters('X', 'R', '2', '4');

// Reads the error of the latest EGL call in this thread, so it has to run before another EGL call
// replaces that. The constant false lets a caller report and return in one statement.
bool refuse(char* reason, std::size_t size, const char* step) {
    write_message(reason, size, "%s failed, EGL error 0x%04x", step,
                  static_cast<unsigned>(eglGetError()));
    return false;
}

EGLint attribute(EGLConfig config, EGLint name) {
    EGLint value = 0;
    return eglGetConfigAttrib(egl_display, config, name, &value) == EGL_TRUE ? value : -1;
}

// The configuration to draw with, from those that can: 8 bits a channel with an alpha channel of
// 8 bits, whose buffers are ARGB8888 with every alpha 1 (the program clears to an alpha of 1,
// which its additive blending keeps); else an opaque 8-bit one whose buffers are XRGB8888; else
// one of 8 bits a channel without alpha; else the first without alpha; else the first. An
// XRGB8888 buffer's fourth byte is left to the driver: llvmpipe leaves the blend's alpha there,
// below 1 over the translucent ribbon, and weston's pixman renderer takes that byte for the
// alpha of premultiplied pixels (its pictures show the bright parts of the ribbon in wrapped
// colours, cyan, green and blue). An alpha written as 1 is read as 1 by every compositor.
EGLConfig best_config(const EGLConfig* configs, EGLint count) {
    int best = 0;
    int best_rank = -1;
    for (EGLint index = 0; index < count; ++index) {
        EGLConfig config = configs[index];
        const EGLint alpha = attribute(config, EGL_ALPHA_SIZE);
        const bool eight_bits = attribute(config, EGL_RED_SIZE) == 8 &&
                                attribute(config, EGL_GREEN_SIZE) == 8 &&
                                attribute(config, EGL_BLUE_SIZE) == 8;
        const bool xrgb8888 = attribute(config, EGL_NATIVE_VISUAL_ID) == format_xrgb8888;
        int rank = 0;
        if (eight_bits && alpha == 8) {
            rank = 4;
        } else if (alpha == 0) {
            rank = eight_bits ? (xrgb8888 ? 3 : 2) : 1;
        }
        if (rank > best_rank) {
            best_rank = rank;
            best = index;
        }
    }
    return configs[best];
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
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        return refuse(reason, size, "eglBindAPI(EGL_OPENGL_API)");
    }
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
    egl_config = best_config(configs, count);
    // No attributes: OpenGL 1.0 or any later version compatible with it, never a core profile.
    egl_context = eglCreateContext(egl_display, egl_config, EGL_NO_CONTEXT, nullptr);
    if (egl_context == EGL_NO_CONTEXT) {
        return refuse(reason, size, "eglCreateContext (desktop OpenGL)");
    }
    current_surface = EGL_NO_SURFACE;
    return true;
}

bool open_egl_window(EglWindow* window, wl_surface* surface, PixelSize buffer, char* reason,
                     std::size_t size) {
    wl_egl_window* native = wl_egl_window_create(surface, buffer.width, buffer.height);
    if (native == nullptr) {
        return refuse(reason, size, "wl_egl_window_create");
    }
    window->native = native;
    EGLSurface drawn = eglCreatePlatformWindowSurface(egl_display, egl_config, native, nullptr);
    if (drawn == EGL_NO_SURFACE) {
        return refuse(reason, size, "eglCreatePlatformWindowSurface");
    }
    window->surface = drawn;
    if (!make_egl_window_current(*window)) {
        return refuse(reason, size, "eglMakeCurrent");
    }
    // With an interval of 1 the swap would wait for the compositor's frame callback itself, and
    // wait for ever on a hidden surface, deaf to everything else. It is the current surface's.
    if (eglSwapInterval(egl_display, 0) != EGL_TRUE) {
        return refuse(reason, size, "eglSwapInterval(0)");
    }
    return true;
}

bool make_egl_window_current(const EglWindow& window) {
    if (window.surface == current_surface) {
        return true;
    }
    if (eglMakeCurrent(egl_display, window.surface, window.surface, egl_context) != EGL_TRUE) {
        return false;
    }
    current_surface = window.surface;
    return true;
}

void resize_egl_window(const EglWindow& window, PixelSize buffer) {
    wl_egl_window_resize(static_cast<wl_egl_window*>(window.native), buffer.width, buffer.height, 0,
                         0);
}

bool swap_egl_window(const EglWindow& window) {
    return eglSwapBuffers(egl_display, window.surface) == EGL_TRUE;
}

void close_egl_window(EglWindow* window) {
    if (window->surface != nullptr) {
        if (window->surface == current_surface) {
            eglMakeCurrent(egl_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            current_surface = EGL_NO_SURFACE;
        }
        eglDestroySurface(egl_display, window->surface);
    }
    if (window->native != nullptr) {
        wl_egl_window_destroy(static_cast<wl_egl_window*>(window->native));
    }
    *window = EglWindow{nullptr, nullptr};
}

void end_egl() {
    if (egl_display == EGL_NO_DISPLAY) {
        return;
    }
    eglMakeCurrent(egl_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    current_surface = EGL_NO_SURFACE;
    if (egl_context != EGL_NO_CONTEXT) {
        eglDestroyContext(egl_display, egl_context);
        egl_context = EGL_NO_CONTEXT;
    }
    eglTerminate(egl_display);
    egl_display = EGL_NO_DISPLAY;
}

/*
 * Keeps a table of the windows that have a GL context and tracks which of them is being drawn.
 * start_gl fills the next entry and makes it the current one, and make_gl_window_current switches
 * between entries. The surface's size and present functions take no window: they act on the entry
 * current_window names, so the right window must be made current before its frame is drawn.
 */
#include "windows_saver/wgl_surface.h"

#include <windows.h>

#include "core/monotonic_clock.h"
#include "windows_saver/frame_rate_overlay.h"

namespace {

struct GlWindow {
    HWND window;
    HDC device;
    HGLRC context;
};

GlWindow gl_windows[most_gl_windows];
int gl_window_count = 0;
int current_window = 0;
bool frame_rate_shown = false;

RECT current_client() {
    RECT client{};
    GetClientRect(gl_windows[current_window].window, &client);
    return client;
}

int client_width() {
    const RECT client = current_client();
    return static_cast<int>(client.right - client.left);
}

int client_height() {
    const RECT client = current_client();
    return static_cast<int>(client.bottom - client.top);
}

void present_window_frame() {
    draw_frame_rate_if_shown();
    swap_current_window();
}

}  // namespace

const FrameSurface wgl_window_surface = {client_width, client_height, present_window_frame};

int start_gl(HWND window) {
    if (gl_window_count == most_gl_windows) {
        return -1;
    }
    // The window class has its own device context (CS_OWNDC), which stays valid while the window
    // lives, as the context needs.
    HDC device = GetDC(window);
    if (device == nullptr) {
        return -1;
    }
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(device, &wanted);
    // Windows lets a window's pixel format be set only once, and a context can be made on the
    // device context only after that.
    if (format == 0 || SetPixelFormat(device, format, &wanted) == 0) {
        return -1;
    }
    HGLRC context = wglCreateContext(device);
    if (context == nullptr) {
        return -1;
    }
    if (wglMakeCurrent(device, context) == 0) {
        wglDeleteContext(context);
        return -1;
    }
    // The number is given out only when every step has succeeded, so a failed start uses up no
    // entry and the numbers run on without gaps.
    const int number = gl_window_count++;
    gl_windows[number] = {window, device, context};
    current_window = number;
    return number;
}

void make_gl_window_current(int number) {
    // Switching contexts costs time, so a window that is already current is left alone; with a
    // single window no switch is ever made.
    if (number != current_window) {
        current_window = number;
        wglMakeCurrent(gl_windows[number].device, gl_windows[number].context);
    }
}

void show_frame_rate(bool shown) {
    frame_rate_shown = shown;
}

void draw_frame_rate_if_shown() {
    if (frame_rate_shown) {
        draw_frame_rate_overlay(current_window, gl_windows[current_window].device, client_width(),
                                client_height(), monotonic_microseconds());
    }
}

void swap_current_window() {
    SwapBuffers(gl_windows[current_window].device);
}

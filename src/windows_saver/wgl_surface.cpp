#include "windows_saver/wgl_surface.h"

#include <windows.h>

namespace {

HWND gl_window = nullptr;
HDC gl_device = nullptr;

int client_width() {
    RECT client{};
    GetClientRect(gl_window, &client);
    return static_cast<int>(client.right - client.left);
}

int client_height() {
    RECT client{};
    GetClientRect(gl_window, &client);
    return static_cast<int>(client.bottom - client.top);
}

void present_window_frame() {
    SwapBuffers(gl_device);
}

}  // namespace

const FrameSurface wgl_window_surface = {client_width, client_height, present_window_frame};

bool start_gl(HWND window) {
    // The window class has its own device context (CS_OWNDC), which stays valid while the window
    // lives, as the context needs.
    HDC device = GetDC(window);
    if (device == nullptr) {
        return false;
    }
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(device, &wanted);
    if (format == 0 || SetPixelFormat(device, format, &wanted) == 0) {
        return false;
    }
    HGLRC context = wglCreateContext(device);
    if (context == nullptr) {
        return false;
    }
    if (wglMakeCurrent(device, context) == 0) {
        wglDeleteContext(context);
        return false;
    }
    gl_window = window;
    gl_device = device;
    return true;
}

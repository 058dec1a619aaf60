#include "windows_saver/saver_windows.h"

#include <windows.h>
#include <windowsx.h>

#include "windows_saver/pointer_watch.h"

namespace {

const char full_screen_class[] = "VorlinFullScreen";
const char preview_class[] = "VorlinPreview";

PointerWatch pointer_watch{};

// Posting the quit message ends the frame loop at once; the process then ends and Windows takes
// the window with it. Destroying the full-screen GL window first took about 2 s under Wine.
void end_saver() {
    PostQuitMessage(0);
}

// What both windows do alike: the frames paint them, and the saver ends with its window. The
// preview's whole procedure; the full-screen window's hands on what it does not handle itself.
LRESULT CALLBACK saver_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // every frame paints the whole window
        case WM_PAINT:
            ValidateRect(window, nullptr);
            return 0;
        case WM_DESTROY:
            end_saver();
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The full-screen window also ends on input, and hides the cursor.
LRESULT CALLBACK full_screen_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:  // Alt and F10 come as system keys
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_XBUTTONDOWN:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            end_saver();
            return 0;
        case WM_MOUSEMOVE:
            if (pointer_moved_away(pointer_watch, GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))) {
                end_saver();
            }
            return 0;
        case WM_ACTIVATEAPP:
            // Another program came to the front (a dialog, a switch of task): the saver would be
            // left covering it without the keyboard.
            if (wparam == FALSE) {
                end_saver();
            }
            return 0;
        case WM_SETCURSOR:
            SetCursor(nullptr);
            return TRUE;
        case WM_SYSCOMMAND:
            // The system starting the screensaver again while it runs.
            if ((wparam & 0xFFF0u) == SC_SCREENSAVE) {
                return 0;
            }
            break;
        case WM_CLOSE:
            end_saver();
            return 0;
        default:
            break;
    }
    return saver_window_procedure(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance, const char* name, WNDPROC procedure, HCURSOR cursor) {
    WNDCLASSA window_class{};
    // A device context of its own, which the GL context is made on and keeps.
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = cursor;
    window_class.lpszClassName = name;
    return RegisterClassA(&window_class) != 0;
}

}  // namespace

HWND open_full_screen_window(HINSTANCE instance) {
    if (!register_class(instance, full_screen_class, full_screen_procedure, nullptr)) {
        return nullptr;
    }
    HWND window = CreateWindowExA(
        WS_EX_TOPMOST, full_screen_class, "Vorlin", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
        GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
        nullptr, instance, nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    ShowCursor(FALSE);
    return window;
}

HWND open_preview_window(HINSTANCE instance, HWND parent) {
    if (!register_class(instance, preview_class, saver_window_procedure,
                        LoadCursorA(nullptr, IDC_ARROW))) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(parent, &client);
    return CreateWindowExA(
        0, preview_class, "Vorlin", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
        client.right - client.left, client.bottom - client.top, parent, nullptr, instance, nullptr);
}

void follow_parent_size(HWND preview, HWND parent) {
    RECT wanted{};
    RECT now{};
    if (GetClientRect(parent, &wanted) == 0 || GetClientRect(preview, &now) == 0) {
        return;
    }
    if (wanted.right != now.right || wanted.bottom != now.bottom) {
        SetWindowPos(preview, nullptr, 0, 0, wanted.right, wanted.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

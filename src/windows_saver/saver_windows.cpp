#include "windows_saver/saver_windows.h"

#include <windows.h>
#include <windowsx.h>

#include "saver_rules/pointer_watch.h"
#include "windows_saver/monitor_ribbons.h"

namespace {

const char full_screen_class[] = "VorlinFullScreen";
const char preview_class[] = "VorlinPreview";

// The window's user data for a full-screen window that a ribbon paints; a black one has none.
constexpr LONG_PTR paints_ribbon = 1;

PointerWatch pointer_watch{};

// Posting the quit message ends the frame loop at once; the process then ends and Windows takes
// the window with it. Destroying the full-screen GL window first took about 2 s under Wine.
void end_saver() {
    PostQuitMessage(0);
}

// What both kinds of window do alike: the frames paint them, and the saver ends with its window.
// The preview's whole procedure; the full-screen windows' hands on what they do not handle
// themselves.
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

// The full-screen windows also end on input, and hide the cursor. A black one (no ribbon) is
// painted with its class's black brush.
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
        case WM_MOUSEMOVE: {
            // In the coordinates of the whole virtual screen: the window under the pointer
            // changes as it crosses from one monitor to the next.
            POINT position{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ClientToScreen(window, &position);
            if (pointer_moved_away(pointer_watch, position.x, position.y)) {
                end_saver();
            }
            return 0;
        }
        case WM_ACTIVATEAPP:
            // Another program came to the front (a dialog, a switch of task): the saver would be
            // left covering it without the keyboard. Going from one of the saver's windows to
            // another sends nothing.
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
        case WM_ERASEBKGND:
        case WM_PAINT:
            if (GetWindowLongPtrA(window, GWLP_USERDATA) != paints_ribbon) {
                return DefWindowProcA(window, message, wparam, lparam);
            }
            break;
        default:
            break;
    }
    return saver_window_procedure(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance, const char* name, WNDPROC procedure, HCURSOR cursor,
                    HBRUSH background) {
    WNDCLASSA window_class{};
    // A device context of its own, which the GL context is made on and keeps.
    window_class.style = CS_OWNDC;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = cursor;
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    return RegisterClassA(&window_class) != 0;
}

struct MonitorWindows {
    HINSTANCE instance;
    FullScreenWindows* ribbons;
    HWND first;
};

BOOL CALLBACK cover_monitor(HMONITOR /*unused*/, HDC /*unused*/, LPRECT area, LPARAM context) {
    auto* covering =
        reinterpret_cast<MonitorWindows*>(context);  // NOLINT(performance-no-int-to-ptr)
    HWND window = CreateWindowExA(WS_EX_TOPMOST, full_screen_class, "Vorlin",
                                  WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, area->left,
                                  area->top, area->right - area->left, area->bottom - area->top,
                                  nullptr, nullptr, covering->instance, nullptr);
    if (window == nullptr) {
        return TRUE;  // the others still cover theirs
    }
    FullScreenWindows& ribbons = *covering->ribbons;
    if (ribbons.count < most_monitors) {
        SetWindowLongPtrA(window, GWLP_USERDATA, paints_ribbon);
        ribbons.windows[ribbons.count] = window;
        ribbons.seed_offsets[ribbons.count] = monitor_seed_offset(area->left, area->top);
        ++ribbons.count;
    }
    ShowWindow(window, SW_SHOW);
    if (covering->first == nullptr) {
        covering->first = window;
    }
    return TRUE;
}

}  // namespace

bool open_full_screen_windows(HINSTANCE instance, FullScreenWindows* ribbons) {
    ribbons->count = 0;
    if (!register_class(instance, full_screen_class, full_screen_procedure, nullptr,
                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)))) {
        return false;
    }
    MonitorWindows covering{instance, ribbons, nullptr};
    EnumDisplayMonitors(nullptr, nullptr, cover_monitor, reinterpret_cast<LPARAM>(&covering));
    if (covering.first == nullptr) {
        return false;
    }
    SetForegroundWindow(covering.first);
    ShowCursor(FALSE);
    return true;
}

void leave_blank(HWND window) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    InvalidateRect(window, nullptr, TRUE);
}

HWND open_preview_window(HINSTANCE instance, HWND parent) {
    if (!register_class(instance, preview_class, saver_window_procedure,
                        LoadCursorA(nullptr, IDC_ARROW), nullptr)) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(parent, &client);
    return CreateWindowExA(WS_EX_NOPARENTNOTIFY, preview_class, "Vorlin",
                           WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                           client.right - client.left, client.bottom - client.top, parent, nullptr,
                           instance, nullptr);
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

// A stand-in for the screensaver settings dialog, for the saver's tests under Wine.
//
// saver_test_host preview SAVER OPTION WIDTH HEIGHT
//   Opens a window titled "Vorlin preview host" whose inside is WIDTH x HEIGHT and starts SAVER
//   (a Windows path) with OPTION and the window's handle: "OPTION HANDLE", or "OPTIONHANDLE"
//   when OPTION ends in a colon (-p:). Prints, a line each as it happens:
//     host HANDLE
//     saver PROCESS_ID
//     child WIDTHxHEIGHT PROCESS_ID     the first child window, its inside and its process
//   The key R makes the window's inside 48 x 36 pixels larger ("host WIDTHxHEIGHT"). Any other
//   key, or closing the window, destroys it; then it waits up to 5 s for the saver and prints
//   "saver ended with STATUS", or "saver still running" and ends it. Exits 0 once the saver has
//   ended, 1 if something failed.
//
// saver_test_host message-box
//   Waits up to 10 s for a top-level window titled "Vorlin" and prints the text of its
//   controls, a line each ("text: ..."); exits 1 if none came.
//
// saver_test_host cursor
//   Prints "cursor shown" or "cursor hidden": the pointer as the system shows it (that of the
//   program in the foreground).
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND host = nullptr;
DWORD saver_process_id = 0;
bool child_reported = false;

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

void report_child() {
    HWND child = FindWindowExA(host, nullptr, nullptr, nullptr);
    if (child == nullptr || child_reported) {
        return;
    }
    child_reported = true;
    RECT inside{};
    GetClientRect(child, &inside);
    DWORD process = 0;
    GetWindowThreadProcessId(child, &process);
    say("child %ldx%ld %lu", inside.right - inside.left, inside.bottom - inside.top,
        static_cast<unsigned long>(process));
}

void grow_inside(HWND window) {
    RECT inside{};
    GetClientRect(window, &inside);
    RECT outside{0, 0, inside.right + 48, inside.bottom + 36};
    AdjustWindowRect(&outside, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE);
    SetWindowPos(window, nullptr, 0, 0, outside.right - outside.left, outside.bottom - outside.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(window, &inside);
    say("host %ldx%ld", inside.right, inside.bottom);
}

LRESULT CALLBACK host_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_TIMER:
            report_child();
            return 0;
        case WM_KEYDOWN:
            if (wparam == 'R') {
                grow_inside(window);
            } else {
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

int preview(const char* saver, const char* option, int width, int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = host_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    window_class.lpszClassName = "VorlinPreviewHost";
    RegisterClassA(&window_class);
    RECT outside{0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRect(&outside, style, FALSE);
    host = CreateWindowExA(0, "VorlinPreviewHost", "Vorlin preview host", style, 40, 40,
                           outside.right - outside.left, outside.bottom - outside.top, nullptr,
                           nullptr, instance, nullptr);
    if (host == nullptr) {
        say("no host window");
        return 1;
    }
    ShowWindow(host, SW_SHOW);
    RECT inside{};
    GetClientRect(host, &inside);
    if (inside.right != width || inside.bottom != height) {
        say("host inside is %ldx%ld, not %dx%d", inside.right, inside.bottom, width, height);
        return 1;
    }
    const auto handle = static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(host));
    say("host %llu", handle);

    char command_line[1024];
    const bool colon = option[0] != '\0' && option[std::strlen(option) - 1] == ':';
    std::snprintf(command_line, sizeof command_line, "\"%s\" %s%s%llu", saver, option,
                  colon ? "" : " ", handle);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(saver, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        say("cannot start %s: error %lu", command_line, GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    saver_process_id = process.dwProcessId;
    say("saver %lu", static_cast<unsigned long>(saver_process_id));

    SetTimer(host, 1, 50, nullptr);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0) {
        say("saver still running 5 s after its parent was destroyed");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    say("saver ended with %lu", static_cast<unsigned long>(status));
    return 0;
}

BOOL CALLBACK print_control_text(HWND control, LPARAM /*unused*/) {
    char text[1024];
    if (GetWindowTextA(control, text, sizeof text) > 0) {
        // One line per control: the text's own line breaks become spaces.
        for (char* character = text; *character != '\0'; ++character) {
            if (*character == '\n' || *character == '\r') {
                *character = ' ';
            }
        }
        say("text: %s", text);
    }
    return TRUE;
}

int message_box() {
    for (int tries = 0; tries < 200; ++tries) {
        HWND box = FindWindowA(nullptr, "Vorlin");
        if (box != nullptr) {
            Sleep(200);  // its controls are made with it, their text just after
            EnumChildWindows(box, print_control_text, 0);
            return 0;
        }
        Sleep(50);
    }
    say("no window titled Vorlin within 10 s");
    return 1;
}

int cursor() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    if (!GetCursorInfo(&info)) {
        say("GetCursorInfo failed: error %lu", GetLastError());
        return 1;
    }
    const bool shown = (info.flags & CURSOR_SHOWING) != 0 && info.hCursor != nullptr;
    say("cursor %s", shown ? "shown" : "hidden");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "preview") == 0) {
        return preview(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    }
    if (argc == 2 && std::strcmp(argv[1], "message-box") == 0) {
        return message_box();
    }
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) {
        return cursor();
    }
    std::fprintf(
        stderr,
        "usage: saver_test_host preview SAVER OPTION WIDTH HEIGHT | message-box | cursor\n");
    return 2;
}

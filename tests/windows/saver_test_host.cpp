// A stand-in for the screensaver settings dialog, for the saver's tests under Wine.
//
// saver_test_host preview SAVER OPTION WIDTH HEIGHT [SECONDS]
//   Opens a window titled "Vorlin preview host" whose inside is WIDTH x HEIGHT and starts SAVER
//   (a Windows path) with OPTION and the window's handle: "OPTION HANDLE", or "OPTIONHANDLE"
//   when OPTION ends in a colon (-p:). Prints, a line each as it happens:
//     host HANDLE
//     saver PROCESS_ID
//     child WIDTHxHEIGHT PROCESS_ID     the first child window, its inside and its process
//   With SECONDS, it then sleeps that long without handling a message ("host sleeps", then
//   "host wakes"), as a settings dialog that is busy would. The key R makes the window's inside
//   48 x 36 pixels larger ("host WIDTHxHEIGHT"). Any other key, or closing the window, destroys
//   it; then it waits up to 5 s for the saver and prints "saver ended with STATUS", or "saver
//   still running" and ends it. Exits 0 once the saver has ended, 1 if something failed.
//
// saver_test_host owner SAVER [ARGUMENT...]
//   Opens a window titled "Vorlin settings host", in front, and starts SAVER with the arguments,
//   in which "{}" stands for the window's handle ("/c:{}"). Prints "host HANDLE", "saver
//   PROCESS_ID", then "host disabled" and "host enabled" as its window is disabled and enabled
//   again (as a modal dialog owned by it does), and "saver ended with STATUS" when the saver ends;
//   it ends then, or after 60 s ("saver still running", ended). Exits 0 once the saver has ended.
//
// saver_test_host message-box
//   Waits up to 10 s for a top-level window titled "Vorlin" and prints the text of its
//   controls, a line each ("text: ..."); exits 1 if none came.
//
// saver_test_host dialog
//   Waits up to 10 s for the dialog titled "Vorlin" and prints what a user sees of it, a line
//   each: "owner HANDLE" (0 for none), "text: ..." for each control with a text, "slider
//   POSITION in MIN..MAX" and "check on|off" for the slider and the check box; exits 1 if none
//   came.
//
// saver_test_host cursor
//   Prints "cursor shown" or "cursor hidden": the pointer as the system shows it (that of the
//   program in the foreground).
//
// saver_test_host desktop
//   Prints the desktop window's handle, as a number.
//
// saver_test_host monitors
//   Prints each monitor as Windows lists it, "monitor LEFT,TOP WIDTHxHEIGHT", a line each.
//
// saver_test_host manifest PROGRAM
//   Reads the manifest embedded in PROGRAM as Windows reads it before the program starts (its
//   activation context) and prints its DPI settings, "dpiAware: VALUE" and "dpiAwareness:
//   VALUE" ("none" for a setting it lacks); exits 1 if the program has no manifest.
#include <windows.h>

#include <commctrl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND host = nullptr;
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

unsigned long long handle_number(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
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

// Registers the window class CLASS_NAME with PROCEDURE and opens a window of it at 40,40,
// WIDTH x HEIGHT outside, and shows it; says "no host window" and returns null when it cannot.
HWND open_host(const char* class_name, const char* title, WNDPROC procedure, DWORD style, int width,
               int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    window_class.lpszClassName = class_name;
    RegisterClassA(&window_class);
    HWND window = CreateWindowExA(0, class_name, title, style, 40, 40, width, height, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        say("no host window");
        return nullptr;
    }
    ShowWindow(window, SW_SHOW);
    return window;
}

// Starts SAVER with COMMAND_LINE and says "saver PROCESS_ID"; returns the process, or null after
// saying why it could not start.
HANDLE start_saver(const char* saver, char* command_line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(saver, command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        say("cannot start %s: error %lu", command_line, GetLastError());
        return nullptr;
    }
    CloseHandle(process.hThread);
    say("saver %lu", static_cast<unsigned long>(process.dwProcessId));
    return process.hProcess;
}

int preview(const char* saver, const char* option, int width, int height, int sleep_seconds) {
    RECT outside{0, 0, width, height};
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    AdjustWindowRect(&outside, style, FALSE);
    host = open_host("VorlinPreviewHost", "Vorlin preview host", host_procedure, style,
                     outside.right - outside.left, outside.bottom - outside.top);
    if (host == nullptr) {
        return 1;
    }
    RECT inside{};
    GetClientRect(host, &inside);
    if (inside.right != width || inside.bottom != height) {
        say("host inside is %ldx%ld, not %dx%d", inside.right, inside.bottom, width, height);
        return 1;
    }
    const unsigned long long handle = handle_number(host);
    say("host %llu", handle);

    char command_line[1024];
    const bool colon = option[0] != '\0' && option[std::strlen(option) - 1] == ':';
    std::snprintf(command_line, sizeof command_line, "\"%s\" %s%s%llu", saver, option,
                  colon ? "" : " ", handle);
    HANDLE process = start_saver(saver, command_line);
    if (process == nullptr) {
        return 1;
    }
    if (sleep_seconds > 0) {
        say("host sleeps");
        Sleep(static_cast<DWORD>(sleep_seconds) * 1000u);
        say("host wakes");
    }

    SetTimer(host, 1, 50, nullptr);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) {
        say("saver still running 5 s after its parent was destroyed");
        TerminateProcess(process, 1);
        return 1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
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

// Waits up to 10 s for a top-level window titled "Vorlin" of the window class CLASS_NAME (of any
// class for null); null if none came.
HWND wait_for_vorlin_window(const char* class_name) {
    for (int tries = 0; tries < 200; ++tries) {
        HWND window = FindWindowA(class_name, "Vorlin");
        if (window != nullptr) {
            Sleep(200);  // its controls are made with it, their text and state just after
            return window;
        }
        Sleep(50);
    }
    return nullptr;
}

int message_box() {
    HWND box = wait_for_vorlin_window(nullptr);
    if (box == nullptr) {
        say("no window titled Vorlin within 10 s");
        return 1;
    }
    EnumChildWindows(box, print_control_text, 0);
    return 0;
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

// The command line: the saver, then each argument with "{}" replaced by the window's handle.
bool owner_command_line(const char* saver, int argc, char** argv, HWND window, char* line,
                        std::size_t size) {
    int used = std::snprintf(line, size, "\"%s\"", saver);
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llu", handle_number(window));
    for (int index = 0; index < argc && used > 0 && static_cast<std::size_t>(used) < size;
         ++index) {
        const char* argument = argv[index];
        const char* mark = std::strstr(argument, "{}");
        used +=
            mark == nullptr
                ? std::snprintf(line + used, size - static_cast<std::size_t>(used), " %s", argument)
                : std::snprintf(line + used, size - static_cast<std::size_t>(used), " %.*s%s%s",
                                static_cast<int>(mark - argument), argument, handle, mark + 2);
    }
    return used > 0 && static_cast<std::size_t>(used) < size;
}

int owner(const char* saver, int argc, char** argv) {
    host = open_host("VorlinSettingsHost", "Vorlin settings host", DefWindowProcA,
                     WS_OVERLAPPEDWINDOW, 480, 360);
    if (host == nullptr) {
        return 1;
    }
    SetForegroundWindow(host);
    say("host %llu", handle_number(host));

    char command_line[1024];
    if (!owner_command_line(saver, argc, argv, host, command_line, sizeof command_line)) {
        say("the command line is too long");
        return 1;
    }
    HANDLE process = start_saver(saver, command_line);
    if (process == nullptr) {
        return 1;
    }

    bool enabled = true;
    const ULONGLONG end = GetTickCount64() + 60000;
    while (GetTickCount64() < end) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT);
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        const bool now_enabled = IsWindowEnabled(host) != 0;
        if (now_enabled != enabled) {
            enabled = now_enabled;
            say("host %s", enabled ? "enabled" : "disabled");
        }
        if (woken == WAIT_OBJECT_0) {
            DWORD status = 0;
            GetExitCodeProcess(process, &status);
            say("saver ended with %lu", static_cast<unsigned long>(status));
            return 0;
        }
    }
    say("saver still running after 60 s");
    TerminateProcess(process, 1);
    return 1;
}

BOOL CALLBACK print_dialog_control(HWND control, LPARAM /*unused*/) {
    char name[64];
    GetClassNameA(control, name, sizeof name);
    if (lstrcmpiA(name, TRACKBAR_CLASSA) == 0) {
        say("slider %ld in %ld..%ld", static_cast<long>(SendMessageA(control, TBM_GETPOS, 0, 0)),
            static_cast<long>(SendMessageA(control, TBM_GETRANGEMIN, 0, 0)),
            static_cast<long>(SendMessageA(control, TBM_GETRANGEMAX, 0, 0)));
        return TRUE;
    }
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(name, "Button") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        say("check %s", SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? "on" : "off");
    }
    return print_control_text(control, 0);
}

int dialog() {
    HWND box = wait_for_vorlin_window("#32770");  // the dialog class
    if (box == nullptr) {
        say("no dialog titled Vorlin within 10 s");
        return 1;
    }
    say("owner %llu", handle_number(GetWindow(box, GW_OWNER)));
    EnumChildWindows(box, print_dialog_control, 0);
    return 0;
}

void print_manifest_setting(HANDLE context, const wchar_t* name_space, const wchar_t* name) {
    wchar_t value[256];
    SIZE_T written = 0;
    if (QueryActCtxSettingsW(0, context, name_space, name, value, sizeof value / sizeof value[0],
                             &written) == 0 ||
        written == 0) {
        say("%ls: none", name);
        return;
    }
    say("%ls: %ls", name, value);
}

int manifest(const char* program) {
    ACTCTXA wanted{};
    wanted.cbSize = sizeof wanted;
    wanted.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    wanted.lpSource = program;
    wanted.lpResourceName = MAKEINTRESOURCEA(1);  // the process's own manifest
    HANDLE context = CreateActCtxA(&wanted);
    if (context == INVALID_HANDLE_VALUE) {
        say("no manifest in %s: error %lu", program, GetLastError());
        return 1;
    }
    print_manifest_setting(context, nullptr, L"dpiAware");  // the 2005 settings
    print_manifest_setting(context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                           L"dpiAwareness");
    ReleaseActCtx(context);
    return 0;
}

BOOL CALLBACK print_monitor(HMONITOR /*unused*/, HDC /*unused*/, LPRECT area, LPARAM /*unused*/) {
    say("monitor %ld,%ld %ldx%ld", area->left, area->top, area->right - area->left,
        area->bottom - area->top);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 6 || argc == 7) && std::strcmp(argv[1], "preview") == 0) {
        return preview(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                       argc == 7 ? std::atoi(argv[6]) : 0);
    }
    if (argc >= 3 && std::strcmp(argv[1], "owner") == 0) {
        return owner(argv[2], argc - 3, argv + 3);
    }
    if (argc == 2 && std::strcmp(argv[1], "dialog") == 0) {
        return dialog();
    }
    if (argc == 2 && std::strcmp(argv[1], "desktop") == 0) {
        say("%llu", handle_number(GetDesktopWindow()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "manifest") == 0) {
        return manifest(argv[2]);
    }
    if (argc == 2 && std::strcmp(argv[1], "monitors") == 0) {
        return EnumDisplayMonitors(nullptr, nullptr, print_monitor, 0) != 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "message-box") == 0) {
        return message_box();
    }
    if (argc == 2 && std::strcmp(argv[1], "cursor") == 0) {
        return cursor();
    }
    std::fprintf(
        stderr,
        "usage: saver_test_host preview SAVER OPTION WIDTH HEIGHT [SECONDS] | owner SAVER "
        "[ARGUMENT...] | message-box | dialog | cursor | desktop | monitors | manifest PROGRAM\n");
    return 2;
}

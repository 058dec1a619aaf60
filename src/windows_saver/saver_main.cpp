// vorlin.scr: Vorlin as a Windows screensaver. Windows starts it with /s to run full screen, with
// /p and a window handle to draw the preview in the screensaver settings, and with /c (or
// nothing) for its settings.
#include <windows.h>

#include <cstdint>

#include "windows_saver/frame_loop.h"
#include "windows_saver/saver_arguments.h"
#include "windows_saver/saver_windows.h"
#include "windows_saver/wgl_surface.h"

namespace {

char bad_argument_text[512];

// Windows hands a window to the saver as the number of its handle.
HWND window_from_number(std::uintptr_t number) {
    return reinterpret_cast<HWND>(number);  // NOLINT(performance-no-int-to-ptr)
}

// The window given with /c, when it exists, owns the message box, so the box stays in front of
// the settings dialog that asked for it.
int show_settings(std::uintptr_t window_number) {
    HWND owner = window_from_number(window_number);
    if (owner != nullptr && IsWindow(owner) == 0) {
        owner = nullptr;
    }
    MessageBoxA(owner, settings_text, "Vorlin", MB_OK | MB_ICONINFORMATION);
    return 0;
}

int show_bad_argument(const char* argument) {
    describe_bad_argument(argument, bad_argument_text, sizeof bad_argument_text);
    MessageBoxA(nullptr, bad_argument_text, "Vorlin", MB_OK | MB_ICONERROR);
    return 2;
}

int run_full_screen(HINSTANCE instance) {
    HWND window = open_full_screen_window(instance);
    if (window == nullptr || !start_gl(window)) {
        if (window != nullptr) {
            ShowWindow(window, SW_HIDE);
        }
        MessageBoxA(nullptr, "Vorlin could not open an OpenGL window on this display.", "Vorlin",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    return run_frames(window, nullptr);
}

// A preview that cannot start leaves nothing behind: no window and no message, since it runs
// inside the settings dialog.
int run_preview(HINSTANCE instance, std::uintptr_t window_number) {
    HWND parent = window_from_number(window_number);
    if (IsWindow(parent) == 0) {
        return 1;
    }
    HWND window = open_preview_window(instance, parent);
    if (window == nullptr) {
        return 1;
    }
    if (!start_gl(window)) {
        DestroyWindow(window);
        return 1;
    }
    return run_frames(window, parent);
}

}  // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const SaverCommand command = parse_saver_arguments(argc, argv);
    switch (command.mode) {
        case SaverMode::full_screen:
            return run_full_screen(instance);
        case SaverMode::preview:
            return run_preview(instance, command.window);
        case SaverMode::settings:
            return show_settings(command.window);
        case SaverMode::bad:
            break;
    }
    return show_bad_argument(command.argument);
}

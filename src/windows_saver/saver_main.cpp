// vorlin.scr: Vorlin as a Windows screensaver. Windows starts it with /s to run full screen, with
// /p and a window handle to draw the preview in the screensaver settings, and with /c (or
// nothing) for its settings: the dialog that keeps them in the registry, which /s and /p read.
#include <windows.h>

#include <cstdint>

#include "saver_rules/rasteriser_threads.h"
#include "windows_saver/frame_loop.h"
#include "windows_saver/monitor_ribbons.h"
#include "windows_saver/saver_arguments.h"
#include "windows_saver/saver_settings.h"
#include "windows_saver/saver_windows.h"
#include "windows_saver/settings_dialog.h"
#include "windows_saver/settings_store.h"
#include "windows_saver/wgl_surface.h"

namespace {

char bad_argument_text[512];
SaverSettings saver_settings;

// Windows hands a window to the saver as the number of its handle.
HWND window_from_number(std::uintptr_t number) {
    return reinterpret_cast<HWND>(number);  // NOLINT(performance-no-int-to-ptr)
}

// The settings dialog belongs to the window given with /c, so it stays in front of the
// screensaver settings that asked for it; with none given (or one that is no window), to the
// window in front. Never to the desktop window, which the modal dialog would disable.
int open_settings_dialog(HINSTANCE instance, std::uintptr_t window_number) {
    HWND owner = window_from_number(window_number);
    if (owner == nullptr || IsWindow(owner) == 0) {
        owner = GetForegroundWindow();
    }
    if (owner == GetDesktopWindow()) {
        owner = nullptr;
    }
    return run_settings_dialog(instance, owner);
}

int show_bad_argument(const char* argument) {
    describe_bad_argument(argument, bad_argument_text, sizeof bad_argument_text);
    MessageBoxA(nullptr, bad_argument_text, "Vorlin", MB_OK | MB_ICONERROR);
    return 2;
}

// The software rasteriser's threads for the windows that draw a ribbon, by the rule every saver
// follows, before the first GL call loads the driver. The ribbons are drawn one after another,
// each frame's delay shared between them, and the largest window needs the most.
void choose_threads_for(const HWND* windows, int count, std::int64_t frame_delay) {
    int width = 0;
    int height = 0;
    for (int window = 0; window < count; ++window) {
        RECT client{};
        if (GetClientRect(windows[window], &client) != 0 &&
            static_cast<std::int64_t>(client.right) * client.bottom >
                static_cast<std::int64_t>(width) * height) {
            width = client.right;
            height = client.bottom;
        }
    }
    choose_rasteriser_threads(width, height, count > 0 ? frame_delay / count : frame_delay);
}

// Every monitor its own ribbon; a monitor whose GL cannot be started is left black, and only
// when none can be does the saver give up.
int run_full_screen(HINSTANCE instance) {
    static FullScreenWindows windows;
    if (!open_full_screen_windows(instance, &windows)) {
        MessageBoxA(nullptr, "Vorlin could not open its full-screen windows.", "Vorlin",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    choose_threads_for(windows.windows, windows.count, saver_settings.frame_delay);
    static std::uint32_t seed_offsets[most_monitors];
    int ribbons = 0;
    for (int window = 0; window < windows.count; ++window) {
        if (start_gl(windows.windows[window]) < 0) {
            leave_blank(windows.windows[window]);
            continue;
        }
        seed_offsets[ribbons++] = windows.seed_offsets[window];
    }
    if (ribbons == 0) {
        for (int window = 0; window < windows.count; ++window) {
            ShowWindow(windows.windows[window], SW_HIDE);
        }
        MessageBoxA(nullptr, "Vorlin could not open an OpenGL window on this display.", "Vorlin",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    show_frame_rate(saver_settings.show_frame_rate);
    return run_frames(ribbons, seed_offsets, saver_settings.frame_delay, nullptr, nullptr);
}

// A preview that cannot start leaves nothing behind: no window and no message, since it runs
// inside the settings dialog. Nor does one asked to draw on the desktop window itself, which is
// no preview and would cover the whole screen with a window that no input ends.
int run_preview(HINSTANCE instance, std::uintptr_t window_number) {
    HWND parent = window_from_number(window_number);
    if (IsWindow(parent) == 0 || parent == GetDesktopWindow()) {
        return 1;
    }
    HWND window = open_preview_window(instance, parent);
    if (window == nullptr) {
        return 1;
    }
    choose_threads_for(&window, 1, saver_settings.frame_delay);
    if (start_gl(window) < 0) {
        DestroyWindow(window);
        return 1;
    }
    show_frame_rate(saver_settings.show_frame_rate);
    // The same seed as a program started in the same second.
    static const std::uint32_t seed_offset = 0;
    return run_frames(1, &seed_offset, saver_settings.frame_delay, window, parent);
}

}  // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const SaverCommand command = parse_saver_arguments(argc, argv);
    switch (command.mode) {
        case SaverMode::full_screen:
            saver_settings = load_saver_settings();
            return run_full_screen(instance);
        case SaverMode::preview:
            saver_settings = load_saver_settings();
            return run_preview(instance, command.window);
        case SaverMode::settings:
            return open_settings_dialog(instance, command.window);
        case SaverMode::bad:
            break;
    }
    return show_bad_argument(command.argument);
}

#include "windows_saver/frame_loop.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "app/simulation.h"
#include "core/frame_deadline.h"
#include "render/fixed_render_state.h"
#include "render/ribbon_renderer.h"
#include "windows_saver/back_buffer_dump.h"
#include "windows_saver/frame_pacing.h"
#include "windows_saver/saver_windows.h"
#include "windows_saver/wgl_surface.h"

namespace {

LARGE_INTEGER counter_frequency{};

// The performance counter in microseconds, split so the product cannot overflow.
std::int64_t microseconds_now() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    const std::int64_t frequency = counter_frequency.QuadPart;
    return count.QuadPart / frequency * 1000000 + count.QuadPart % frequency * 1000000 / frequency;
}

// Handles every waiting message; false once the quit message has come, with its status.
bool handle_messages(int* status) {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            *status = static_cast<int>(message.wParam);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

int frames_until_quit(HWND window, HWND preview_parent, const FrameSurface& surface) {
    std::int64_t deadline = microseconds_now();
    int status = 0;
    while (handle_messages(&status)) {
        if (preview_parent != nullptr) {
            if (IsWindow(preview_parent) == 0) {
                return 0;
            }
            follow_parent_size(window, preview_parent);
        }
        const std::int64_t now = microseconds_now();
        if (now < deadline) {
            // Wakes for a message as well, which is handled before the frame is due.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds_until(deadline, now),
                                      QS_ALLINPUT);
            continue;
        }
        advance_simulation();
        render_ribbon(surface);
        deadline = next_frame_deadline(deadline, microseconds_now(), default_frame_delay);
    }
    return status;
}

}  // namespace

int run_frames(HWND window, HWND preview_parent) {
    QueryPerformanceFrequency(&counter_frequency);
    set_fixed_render_state();
    start_simulation();
    const FrameSurface& surface =
        back_buffer_dump_requested() ? back_buffer_dump_surface : wgl_window_surface;
    // Sleeps to the millisecond rather than to the system's default tick of 15.6 ms.
    timeBeginPeriod(1);
    const int status = frames_until_quit(window, preview_parent, surface);
    timeEndPeriod(1);
    return status;
}

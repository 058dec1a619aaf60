#include "windows_saver/frame_loop.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "core/monotonic_clock.h"
#include "frame/frame_deadline.h"
#include "frame/several_ribbons.h"
#include "frame/simulation_state.h"
#include "windows_saver/monitor_ribbons.h"
#include "windows_saver/presented_surface.h"
#include "windows_saver/saver_windows.h"
#include "windows_saver/wait_milliseconds.h"
#include "windows_saver/wgl_surface.h"

namespace {

// Each window's ribbon, brought into the simulation's variables for its own frames.
SimulationState ribbons[most_monitors];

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

int frames_until_quit(int count, std::int64_t frame_delay, HWND preview, HWND preview_parent,
                      const FrameSurface& surface) {
    std::int64_t deadline = monotonic_microseconds();
    int status = 0;
    while (handle_messages(&status)) {
        if (preview_parent != nullptr) {
            if (IsWindow(preview_parent) == 0) {
                return 0;
            }
            follow_parent_size(preview, preview_parent);
        }
        const std::int64_t time_now = monotonic_microseconds();
        if (time_now < deadline) {
            // Wakes for a message as well, which is handled before the frame is due.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds_until(deadline, time_now),
                                      QS_ALLINPUT);
            continue;
        }
        for (int number = 0; number < count; ++number) {
            make_gl_window_current(number);
            draw_next_frame_of(&ribbons[number], surface);
        }
        deadline = next_frame_deadline(deadline, monotonic_microseconds(), frame_delay);
    }
    return status;
}

}  // namespace

int run_frames(int count, const std::uint32_t* seed_offsets, std::int64_t frame_delay, HWND preview,
               HWND preview_parent) {
    for (int number = 0; number < count; ++number) {
        make_gl_window_current(number);
        start_frames_in(&ribbons[number], seed_offsets[number]);
    }
    // Sleeps to the millisecond rather than to the system's default tick of 15.6 ms.
    timeBeginPeriod(1);
    const int status =
        frames_until_quit(count, frame_delay, preview, preview_parent, presented_surface());
    timeEndPeriod(1);
    return status;
}

#include "windows_saver/frame_loop.h"

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "core/monotonic_clock.h"
#include "frame/paced_frames.h"
#include "frame/several_ribbons.h"
#include "frame/simulation_state.h"
#include "windows_saver/monitor_ribbons.h"
#include "windows_saver/presented_surface.h"
#include "windows_saver/saver_windows.h"
#include "windows_saver/wait_milliseconds.h"
#include "windows_saver/wgl_surface.h"

namespace {

static_assert(most_monitors <= most_paced_surfaces, "every monitor's ribbon is paced");

// Each window's ribbon, brought into the simulation's variables for its own frames.
SimulationState ribbons[most_monitors];

// What the loop's calls share: the preview's windows (null for the full screen), the surface
// presented on and the exit status once the loop ends.
HWND preview_window = nullptr;
HWND preview_parent_window = nullptr;
const FrameSurface* ribbon_surface = nullptr;
int exit_status = 0;

// Handles every waiting message; false once the quit message has come, with its status, or
// once the preview's parent is gone (status 0). A preview follows its parent's size.
bool handle_messages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        if (message.message == WM_QUIT) {
            exit_status = static_cast<int>(message.wParam);
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (preview_parent_window != nullptr) {
        if (IsWindow(preview_parent_window) == 0) {
            exit_status = 0;
            return false;
        }
        follow_parent_size(preview_window, preview_parent_window);
    }
    return true;
}

void draw_ribbon(int number) {
    make_gl_window_current(number);
    draw_next_frame_of(&ribbons[number], *ribbon_surface);
}

// Sleeps until the deadline, or until a message comes, which is handled before the frame is
// due; with no deadline, until a message comes.
void wait_for_messages(std::int64_t deadline) {
    const DWORD milliseconds =
        deadline < 0 ? INFINITE : milliseconds_until(deadline, monotonic_microseconds());
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
}

}  // namespace

int run_frames(int count, const std::uint32_t* seed_offsets, std::int64_t frame_delay, HWND preview,
               HWND preview_parent) {
    for (int number = 0; number < count; ++number) {
        make_gl_window_current(number);
        start_frames_in(&ribbons[number], seed_offsets[number]);
    }
    preview_window = preview;
    preview_parent_window = preview_parent;
    ribbon_surface = &presented_surface();
    exit_status = 0;
    PacedFrameCalls calls{};
    calls.now = monotonic_microseconds;
    calls.handle_events = handle_messages;
    calls.surface_count = count;
    calls.surface_state = nullptr;  // every window is drawn at its due time
    calls.draw_frame = draw_ribbon;
    calls.wait_until = wait_for_messages;
    // Sleeps to the millisecond rather than to the system's default tick of 15.6 ms.
    timeBeginPeriod(1);
    run_paced_frames(calls, frame_delay);
    timeEndPeriod(1);
    return exit_status;
}

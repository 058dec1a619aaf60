#include "frame/paced_frames.h"

#include <cstdint>

#include "frame/frame_deadline.h"

namespace {

std::int64_t due[most_paced_surfaces];
bool known[most_paced_surfaces];
bool was_ready[most_paced_surfaces];

PacedSurfaceState state_of(const PacedFrameCalls& calls, int slot) {
    return calls.surface_state != nullptr ? calls.surface_state(slot) : PacedSurfaceState::ready;
}

}  // namespace

void run_paced_frames(const PacedFrameCalls& calls, std::int64_t delay) {
    const int count =
        calls.surface_count < most_paced_surfaces ? calls.surface_count : most_paced_surfaces;
    for (int slot = 0; slot < most_paced_surfaces; ++slot) {
        known[slot] = false;
        was_ready[slot] = false;
        due[slot] = 0;
    }
    while (calls.handle_events()) {
        const std::int64_t now = calls.now();
        std::int64_t earliest = -1;
        bool drew = false;
        for (int slot = 0; slot < count; ++slot) {
            const PacedSurfaceState state = state_of(calls, slot);
            if (state == PacedSurfaceState::absent) {
                known[slot] = false;
                continue;
            }
            if (!known[slot]) {
                known[slot] = true;
                due[slot] = now;
            }
            if (state != PacedSurfaceState::ready) {
                was_ready[slot] = false;
                continue;  // an event makes it ready
            }
            // Ready again after its due time (its callback came late, or it stood still): its
            // pace starts anew now, so a long pause is not followed by a second frame at once.
            if (!was_ready[slot] && due[slot] < now) {
                due[slot] = now;
            }
            was_ready[slot] = true;
            if (due[slot] <= now) {
                calls.draw_frame(slot);
                due[slot] = next_frame_deadline(due[slot], calls.now(), delay);
                drew = true;
            } else if (earliest < 0 || due[slot] < earliest) {
                earliest = due[slot];
            }
        }
        // After drawing, the events and the clock once more: drawing took time, and what came
        // meanwhile is handled before the next wait.
        if (!drew) {
            calls.wait_until(earliest);
        }
    }
}

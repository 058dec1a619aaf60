#pragma once

#include <cstdint>

// The paced frame loop of every front end that draws at a set rate, on any platform: one window
// (the X saver), several monitors in one process (the Windows saver) or several Wayland outputs,
// each drawn only once the compositor has asked for its next frame. Each surface has its own due
// time (frame_deadline.h); the loop draws every surface that is due and ready, then waits until
// the earliest due time of a ready surface, or for an event alone when none is ready. The front
// end lends its own clock, event handling, readiness, drawing and wait.

// Surfaces a loop can pace at once: a slot each.
constexpr int most_paced_surfaces = 16;

enum class PacedSurfaceState {
    absent,     // no surface in this slot (an output unplugged, a monitor not there)
    not_ready,  // there, but not to be drawn now (awaiting its frame callback, standing still)
    ready,      // to be drawn as soon as it is due
};

struct PacedFrameCalls {
    std::int64_t (*now)();  // microseconds of a monotonic clock
    // Handles what has come since the last look (input, the window system's events, signals);
    // false ends the loop.
    bool (*handle_events)();
    int surface_count;  // slots 0 .. surface_count - 1, at most most_paced_surfaces
    // A slot's state now; nullptr: every slot is always ready.
    PacedSurfaceState (*surface_state)(int slot);
    void (*draw_frame)(int slot);  // draws and presents the slot's frame
    // Returns by `deadline` (a time of `now`) or earlier when an event comes; a negative
    // deadline: only when an event comes.
    void (*wait_until)(std::int64_t deadline);
};

// Runs frames `delay` microseconds apart on each surface until handle_events returns false. A
// surface that appears (absent before) is due at once; one that was not ready for a while is due
// at once when ready again, and its pace goes on from there.
void run_paced_frames(const PacedFrameCalls& calls, std::int64_t delay);

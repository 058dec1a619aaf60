#pragma once

#include <cstdint>

// For programs that run the program's real start-up in a real window and then take over where
// the toolkit's main loop would begin, with the clock scripted so that the ring fills in a
// fraction of a second instead of 30. Linking window_main_loop.cpp replaces glutMainLoop.

// Scripted time between frames: 60 frames a second.
constexpr std::uint32_t scripted_frame_milliseconds = 16;

// Runs the program's start-up with the counter at `start_milliseconds`; once the window exists
// and the start-up state is set, `take_over` runs in place of the toolkit's main loop, and the
// process exits with the status it returns.
int run_vorlin_then(std::uint32_t start_milliseconds, int (*take_over)(), int argc, char** argv);

// One frame as the program's display callback draws it, the scripted clock a frame further on.
void draw_scripted_frame();

// Lets the toolkit handle its events: this many turns of its event loop.
void run_toolkit_events(int turns);

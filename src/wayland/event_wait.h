#pragma once

#include <poll.h>

#include <cstdint>

// SIGTERM and SIGINT, which end the program (an idle daemon's way and the terminal's), and
// SIGCHLD, which wakes the supervisor when a surface's process ends. All three are blocked
// from the start, so every thread the graphics library makes later inherits the block, and are
// let through only while the program waits for its connection: a signal ends it between two
// frames, or at once while it waits, and never in the middle of a graphics call.

// Blocks the three and installs their handlers. Call first thing in main.
void block_program_signals();

// After fork, in a surface's process: SIGCHLD is no business of its own, and nothing is noted yet.
void reset_signals_after_fork();

bool ending_requested();

// Waits until one of `count` descriptors is ready as asked in its events, `microseconds` pass
// (never when negative) or a signal arrives, whichever comes first; revents are set as poll sets
// them, and all 0 when a signal or the time ended the wait.
void wait_for_events(pollfd* descriptors, int count, std::int64_t microseconds);

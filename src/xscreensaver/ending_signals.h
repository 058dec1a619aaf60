#pragma once

#include <cstdint>

// SIGTERM and SIGINT, the daemon's and the terminal's way to end the saver. They are blocked
// from the start, so every thread the graphics library makes later inherits the block, and
// are let through only while the saver waits: a signal ends it between two frames, or at once
// while it sleeps, and never in the middle of a graphics call.

// Blocks both and installs the handler that notes them. Call first thing in main.
void block_ending_signals();

bool ending_requested();

// Waits until `descriptor` has input to read, `microseconds` pass or an ending signal arrives,
// whichever comes first. A negative descriptor is not watched.
void wait_for_input(int descriptor, std::int64_t microseconds);

// Waits for an ending signal, using no processor time meanwhile.
void wait_for_ending_signal();

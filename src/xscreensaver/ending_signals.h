#pragma once

#include <cstdint>

// SIGTERM and SIGINT, the daemon's and the terminal's way to end the saver. Both are blocked in
// every thread from the start (the graphics library's threads inherit the block) and taken by
// a thread of the saver's own, which wakes the frame loop's wait. The loop then ends between two
// frames, cleans up and ends the process by that signal, as the daemon expects of its programs.
// A saver stuck in a call to an X server that does not answer cannot clean up: half a second
// after the signal the watching thread ends the process by the signal itself.

// Blocks both, starts the watching thread and, under the daemon, asks the kernel for SIGTERM
// when the parent process ends. Call first thing in main.
void start_ending_watch(bool under_daemon);

bool ending_requested();

// Waits until `descriptor` has input to read, `microseconds` pass or an ending signal arrives,
// whichever comes first. A negative descriptor is not watched.
void wait_for_input(int descriptor, std::int64_t microseconds);

// Waits, using no processor time, until an ending signal arrives (returns true) or
// `descriptor` has input to read or has been closed by the other end (returns false). A
// negative descriptor is not watched.
bool wait_for_ending_or_input(int descriptor);

// Ends the process by the ending signal that arrived, with the signal's default action, so its
// parent sees it ended by that signal. Only after ending_requested().
[[noreturn]] void end_by_ending_signal();

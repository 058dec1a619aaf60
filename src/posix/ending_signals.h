#pragma once

#include <poll.h>

#include <cstdint>

// SIGTERM and SIGINT, the way an idle daemon, a desktop session and a terminal end a program.
// Both are blocked in every thread from the start (the graphics library's threads inherit the
// block) and taken by a thread of the program's own, which notes the signal and makes a
// descriptor readable, so the program's loop wakes at once, cleans up and ends between two
// frames. A program stuck in a call that never returns (a display server that accepts the
// connection and never answers, at start-up or later) never comes back to its loop: a while
// after the signal the watching thread ends the process itself, in the program's usual way.

// How the program ends on the signals, as its parent expects.
enum class EndingWay {
    by_signal,    // by the signal itself, with its default action (the X screensaver's daemon)
    with_status,  // with an exit status of the program's (0 for the Wayland program)
};

struct EndingRule {
    EndingWay way;
    int status;                       // with_status: the exit status
    std::int64_t grace_microseconds;  // from the signal to the watchdog's end of the process
    bool end_with_parent;             // ask the kernel for SIGTERM when the parent process ends
};

// Half a second: a frame takes a few milliseconds, a saver's slowest start less than a tenth of
// a second, and a user or a daemon waits no longer.
constexpr std::int64_t default_ending_grace = 500000;

// Sets both signals to their default actions (even where the parent had one ignored, as a shell
// does for SIGINT of a job in the background), blocks them and starts the watching thread. Call
// first thing in main, before any library starts a thread.
void start_ending_watch(const EndingRule& rule);

bool ending_requested();

// Readable from the first ending signal on (never read empty): for a poll loop of the program's
// own. -1 before start_ending_watch.
int ending_descriptor();

// Waits until one of `count` descriptors is ready as asked in its events, `microseconds` pass
// (never when negative) or an ending signal arrives, whichever comes first; revents are as poll
// sets them, all 0 when the time or the signal ended the wait. Negative descriptors are skipped.
void wait_for_events(pollfd* descriptors, int count, std::int64_t microseconds);

// Waits until `descriptor` has input to read, `microseconds` pass (never when negative) or an
// ending signal arrives, whichever comes first. A negative descriptor is not watched.
void wait_for_input(int descriptor, std::int64_t microseconds);

// Waits, using no processor time, until an ending signal arrives (returns true) or `descriptor`
// has input to read or has been closed by the other end (returns false). A negative descriptor is
// not watched.
bool wait_for_ending_or_input(int descriptor);

// Ends the process as the rule says: by the signal that arrived, with its default action, or with
// the rule's status. Only after ending_requested().
[[noreturn]] void end_as_requested();

#pragma once

#include <cstdint>

// The frame rate: frames are due a fixed delay apart and the saver sleeps until the next one is
// due, so it draws no more often than that however fast the machine is. (The swap interval is
// not relied on: under Xvfb it did not pace frames, and drivers differ.) The motion follows the
// clock, so the delay changes only how smooth it looks. Times are in microseconds.

// The delay between frames, as the Linux saver's default: about 33 frames a second.
constexpr std::int64_t default_frame_delay = 30000;

// The deadline of the frame after the one that was due at `deadline`, when a frame has just
// been drawn and the time is `now`: a delay after the last deadline, so the pace does not drift
// with the time a frame takes; but never before `now`, so a slow frame or a stall (the machine
// asleep, the window held) is not followed by a burst of frames to catch up.
std::int64_t next_frame_deadline(std::int64_t deadline, std::int64_t now, std::int64_t delay);

// The whole milliseconds to sleep from `now` until `deadline`, rounded up so that the sleep does
// not wake early; 0 when it is due.
std::uint32_t milliseconds_until(std::int64_t deadline, std::int64_t now);

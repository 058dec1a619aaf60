#pragma once

#include <cstdint>

// The pace of a front end that draws at a set rate (the screensavers), as pure arithmetic on
// microseconds of a monotonic clock: frames are due a fixed delay apart and the saver sleeps until
// the next one is due, so it draws no more often than that however fast the machine is. (The swap
// interval is not relied on: under Xvfb it did not pace frames, and drivers differ.) The motion
// follows the clock, so the delay changes only how smooth it looks.

// The delay between frames unless the user sets another: about 33 frames a second.
constexpr std::int64_t default_frame_delay = 30000;

// When the next frame starts, given when the frame just drawn was due and the time now, after
// drawing it: `delay` after the due time, so frames start `delay` apart while they take less
// and the pace does not drift with the time a frame takes. A frame that ran past that (or a
// saver stopped for a while) starts the next one now, and the pace goes on from there: missed
// frames are not caught up in a burst.
std::int64_t next_frame_deadline(std::int64_t due, std::int64_t now, std::int64_t delay);

#pragma once

#include <cstdint>

// The saver's pace, as pure arithmetic on microseconds of a monotonic clock: the X part reads
// the clock and sleeps, these decide until when and what the corner shows.

// When the next frame starts, given when the frame just drawn was due and the time now, after
// drawing it: `delay` after the due time, so frames start `delay` apart while they take less.
// A frame that ran past that (or a saver stopped for a while) starts the next one now, and the
// pace goes on from there: missed frames are not caught up in a burst.
std::int64_t next_frame_deadline(std::int64_t due, std::int64_t now, std::int64_t delay);

// The frame rate that --fps shows: frames presented over an interval of at least a second,
// divided by the interval's length; a new interval begins at each figure.
struct FrameRateMeter {
    std::int64_t interval_start = 0;
    std::int32_t frames = 0;
    double frames_per_second = 0.0;
    bool measured = false;  // no figure before the first whole interval
};

void start_frame_rate(FrameRateMeter* meter, std::int64_t now);

// Counts a frame presented at `now`.
void count_frame(FrameRateMeter* meter, std::int64_t now);

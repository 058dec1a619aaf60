#pragma once

#include <cstdint>

// What the corner shows, as pure arithmetic on microseconds of a monotonic clock; when the
// frames are due is core/frame_deadline.h's.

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

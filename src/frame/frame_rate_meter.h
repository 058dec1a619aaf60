#pragma once

#include <cstdint>

// The frame rate a front end shows on request (--fps), as pure arithmetic on microseconds of the
// monotonic clock: frames presented over an interval of at least a second, divided by the
// interval's length; a new interval begins at each figure.
struct FrameRateMeter {
    std::int64_t interval_start = 0;
    std::int32_t frames = 0;
    double frames_per_second = 0.0;
    bool measured = false;  // no figure before the first whole interval
};

void start_frame_rate(FrameRateMeter* meter, std::int64_t now);

// Counts a frame presented at `now`.
void count_frame(FrameRateMeter* meter, std::int64_t now);

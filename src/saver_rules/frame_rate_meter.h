#pragma once

#include <cstddef>
#include <cstdint>

// The frame rate a front end shows on request (--fps), as pure arithmetic on microseconds of the
// monotonic clock: frames presented over an interval of at least a second, divided by the
// interval's length; a new interval begins at each figure.
struct FrameRateMeter {
    std::int64_t interval_start = 0;
    std::int32_t frames = 0;
    double frames_per_second = 0.0;
    bool measured = false;  // no figure before the first whole interval
    bool started = false;   // by start_frame_rate
};

void start_frame_rate(FrameRateMeter* meter, std::int64_t now);

// Counts a frame presented at `now`.
void count_frame(FrameRateMeter* meter, std::int64_t now);

// What a front end does for each frame it presents with the figure shown: counts the frame (the
// first starts the meter instead) and writes the latest figure, "33.3 fps", into `text`.
// Returns its length, or 0 while there is no figure yet.
int frame_rate_figure(FrameRateMeter* meter, std::int64_t now, char* text, std::size_t size);

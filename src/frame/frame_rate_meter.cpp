/*
 * Keeps a running frame count that becomes a rate about once a second; start_frame_rate must come
 * before the first count_frame.
 */
#include "frame/frame_rate_meter.h"

#include <cstdint>

namespace {

constexpr std::int64_t measuring_interval = 1000000;  // one second

}  // namespace

void start_frame_rate(FrameRateMeter* meter, std::int64_t now) {
    *meter = FrameRateMeter{};
    meter->interval_start = now;
}

void count_frame(FrameRateMeter* meter, std::int64_t now) {
    ++meter->frames;
    const std::int64_t elapsed = now - meter->interval_start;
    if (elapsed >= measuring_interval) {
        // Divides by the time really elapsed, not a nominal second: 45 frames in 1500000
        // microseconds give 30.0.
        meter->frames_per_second =
            static_cast<double>(meter->frames) * 1e6 / static_cast<double>(elapsed);
        meter->measured = true;
        meter->frames = 0;
        meter->interval_start = now;
    }
}

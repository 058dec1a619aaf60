/*
 * Turns the times of presented frames into a rate. The first call of frame_rate_figure only starts
 * the meter; later ones count a frame each, and a measured figure stands until the next interval
 * closes.
 */
#include "saver_rules/frame_rate_meter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int64_t measuring_interval = 1000000;  // one second

}  // namespace

void start_frame_rate(FrameRateMeter* meter, std::int64_t now) {
    *meter = FrameRateMeter{};
    meter->interval_start = now;
    meter->started = true;
}

void count_frame(FrameRateMeter* meter, std::int64_t now) {
    ++meter->frames;
    const std::int64_t elapsed = now - meter->interval_start;
    if (elapsed >= measuring_interval) {
        // Divides by the time that really passed, not a nominal second: 40 frames in 1200000 us
        // give 33.3.
        meter->frames_per_second =
            static_cast<double>(meter->frames) * 1e6 / static_cast<double>(elapsed);
        meter->measured = true;
        meter->frames = 0;
        meter->interval_start = now;
    }
}

int frame_rate_figure(FrameRateMeter* meter, std::int64_t now, char* text, std::size_t size) {
    if (!meter->started) {
        start_frame_rate(meter, now);
        return 0;
    }
    count_frame(meter, now);
    if (!meter->measured) {
        return 0;
    }
    const int length = std::snprintf(text, size, "%.1f fps", meter->frames_per_second);
    // snprintf returns the length the whole text needs, so a figure that was cut counts as none.
    return length > 0 && static_cast<std::size_t>(length) < size ? length : 0;
}

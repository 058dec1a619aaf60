// The frame rate a front end shows on request (--fps): frames over each interval of a second or
// more.
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/frame_rate_meter.h"

namespace {

TEST(FrameRateMeter, ShowsFramesOverEachIntervalOfASecondOrMore) {
    FrameRateMeter meter;
    start_frame_rate(&meter, 0);
    std::int64_t clock = 0;
    // Frames 30 ms apart: the 33rd comes at 0.99 s, no figure yet; the 34th at 1.02 s gives
    // 34 frames over 1.02 s.
    for (int frame = 1; frame <= 33; ++frame) {
        clock += 30000;
        count_frame(&meter, clock);
        EXPECT_FALSE(meter.measured) << "frame " << frame;
    }
    clock += 30000;
    count_frame(&meter, clock);
    ASSERT_TRUE(meter.measured);
    EXPECT_DOUBLE_EQ(meter.frames_per_second, 34 * 1e6 / 1020000);

    // The next interval counts only its own frames: 20 frames 50 ms apart, exactly 1 s.
    for (int frame = 1; frame <= 20; ++frame) {
        clock += 50000;
        count_frame(&meter, clock);
        if (frame < 20) {
            EXPECT_DOUBLE_EQ(meter.frames_per_second, 34 * 1e6 / 1020000) << "frame " << frame;
        }
    }
    EXPECT_DOUBLE_EQ(meter.frames_per_second, 20.0);

    // One frame after a 4 s stall: 0.25 frames a second, not a figure from before the stall.
    clock += 4000000;
    count_frame(&meter, clock);
    EXPECT_DOUBLE_EQ(meter.frames_per_second, 0.25);
}

}  // namespace

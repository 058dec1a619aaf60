// The frame rate a front end shows on request (--fps): frames over each interval of a second or
// more.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "saver_rules/frame_rate_meter.h"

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

// What a front end calls for every frame it presents with the figure shown: the first frame
// starts the meter, the text comes once a whole interval is measured, and a buffer too small for
// the text gives none rather than a cut figure.
TEST(FrameRateMeter, TheFigureAsTextOnceMeasured) {
    FrameRateMeter meter;
    char text[32] = "untouched";
    EXPECT_EQ(frame_rate_figure(&meter, 5000000, text, sizeof text), 0);
    for (int frame = 1; frame <= 19; ++frame) {
        EXPECT_EQ(frame_rate_figure(&meter, 5000000 + frame * 50000, text, sizeof text), 0)
            << "frame " << frame;
    }
    // The 20th frame, 1 s after the first: 20 frames a second.
    ASSERT_EQ(frame_rate_figure(&meter, 6000000, text, sizeof text), 8);
    EXPECT_STREQ(text, "20.0 fps");
    // The figure stays until the next interval is whole.
    EXPECT_EQ(frame_rate_figure(&meter, 6030000, text, sizeof text), 8);
    EXPECT_STREQ(text, "20.0 fps");
    char small[6];
    EXPECT_EQ(frame_rate_figure(&meter, 6060000, small, sizeof small), 0);
}

}  // namespace

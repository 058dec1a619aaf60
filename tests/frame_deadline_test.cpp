// The pace of the front ends that draw at a set rate: the deadline each frame sleeps to, run over
// scripted frame costs.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "frame/frame_deadline.h"

namespace {

// The saver's loop with a scripted clock: a frame starts at its deadline (or at once when that
// has passed), takes cost(frame index) microseconds, then the next deadline is taken. Returns
// the start time of each frame.
template <typename Cost>
std::vector<std::int64_t> frame_starts(std::int64_t delay, int frames, Cost cost) {
    std::vector<std::int64_t> starts;
    std::int64_t clock = 1000000;  // an arbitrary start
    std::int64_t due = clock;
    for (int frame = 0; frame < frames; ++frame) {
        if (clock < due) {
            clock = due;  // the sleep
        }
        starts.push_back(clock);
        clock += cost(frame);
        due = next_frame_deadline(due, clock, delay);
    }
    return starts;
}

TEST(FrameDeadline, ShortFramesStartExactlyOneDelayApartWhateverTheyCost) {
    // Costs that vary from frame to frame, all below the delay: the spacing stays the delay,
    // so a slow frame does not push the later ones back and nothing drifts.
    const std::int64_t costs[] = {1000, 29000, 5000, 29999, 0, 12345};
    const std::vector<std::int64_t> starts =
        frame_starts(30000, 60, [&](int frame) { return costs[frame % 6]; });
    for (std::size_t frame = 1; frame < starts.size(); ++frame) {
        EXPECT_EQ(starts[frame] - starts[frame - 1], 30000) << "frame " << frame;
    }
}

TEST(FrameDeadline, FramesLongerThanTheDelayFollowEachOtherWithoutSleeping) {
    // 45 ms frames at a 30 ms delay: each starts as the last ends, no sooner, no later.
    const std::vector<std::int64_t> starts = frame_starts(30000, 20, [](int) { return 45000; });
    for (std::size_t frame = 1; frame < starts.size(); ++frame) {
        EXPECT_EQ(starts[frame] - starts[frame - 1], 45000) << "frame " << frame;
    }
    // No delay at all: the same, as fast as the frames go.
    const std::vector<std::int64_t> unpaced = frame_starts(0, 20, [](int) { return 700; });
    for (std::size_t frame = 1; frame < unpaced.size(); ++frame) {
        EXPECT_EQ(unpaced[frame] - unpaced[frame - 1], 700) << "frame " << frame;
    }
}

TEST(FrameDeadline, AStallIsNotCaughtUpInABurst) {
    // Frame 10 takes 5 s (the saver was stopped, or the machine was busy): the next frame
    // starts at once, and from there the pace is the delay again; the 166 frames that were
    // missed are not drawn back to back.
    const std::vector<std::int64_t> starts =
        frame_starts(30000, 40, [](int frame) { return frame == 10 ? 5000000 : 2000; });
    EXPECT_EQ(starts[11] - starts[10], 5000000);
    for (std::size_t frame = 12; frame < starts.size(); ++frame) {
        EXPECT_EQ(starts[frame] - starts[frame - 1], 30000) << "frame " << frame;
    }
}

TEST(FrameDeadline, TheDeadlineIsTheDueTimePlusTheDelayOrNowIfThatHasPassed) {
    EXPECT_EQ(next_frame_deadline(0, 10000, 30000), 30000);
    EXPECT_EQ(next_frame_deadline(0, 29999, 30000), 30000);
    EXPECT_EQ(next_frame_deadline(0, 30000, 30000), 30000);
    EXPECT_EQ(next_frame_deadline(0, 30001, 30000), 30001);
    EXPECT_EQ(next_frame_deadline(500, 600, 0), 600);
    // The largest delay, from a clock days after boot: no overflow.
    const std::int64_t days = 400LL * 24 * 3600 * 1000000;
    EXPECT_EQ(next_frame_deadline(days, days + 5, 10000000), days + 10000000);
    // At the default delay, a second after boot.
    EXPECT_EQ(next_frame_deadline(1000000, 1000100, default_frame_delay), 1030000);
    EXPECT_EQ(next_frame_deadline(1000000, 1030001, default_frame_delay), 1030001);
}

TEST(FrameDeadline, TheDefaultDelayDrawsAbout33FramesASecond) {
    // Frames drawn as soon as they are due, each 2 ms long, over one second from 0: one at 0 and
    // one every 30 ms after it.
    std::int64_t deadline = 0;
    int frames = 0;
    for (std::int64_t now = 0; now < 1000000; now += 100) {
        if (now >= deadline) {
            ++frames;
            deadline = next_frame_deadline(deadline, now + 2000, default_frame_delay);
        }
    }
    EXPECT_EQ(frames, 34);
}

}  // namespace

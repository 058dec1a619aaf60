// Sixty days of the simulation, fast-forwarded through a scripted clock: jittered frames at a
// software renderer's pace, pauses of minutes, and the 32-bit counter's wrap half-way through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "support/live_slots.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "support/xorshift_source.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {

// Frame timing has its own generator, so it never touches the program's random sequence.
XorshiftSource frame_timing(0x9E3779B97F4A7C15ull);

bool head_is_finite() {
    const TrailSample& s = trail[trail_head];
    const double values[] = {s.position_x, s.position_y,  s.position_z, s.tangent_x,
                             s.tangent_y,  s.tangent_z,   s.side_x,     s.side_y,
                             s.side_z,     s.twist_angle, s.time,       segment_t};
    for (double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    for (int entry = 2 * trail_head; entry < 2 * trail_head + 2; ++entry) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(ribbon_vertices[entry][axis]) ||
                !std::isfinite(ribbon_normals[entry][axis])) {
                return false;
            }
        }
    }
    return true;
}

TEST(LongRun, SixtyDaysAcrossTheCounterWrap) {
    constexpr std::uint64_t day = 86400000;
    constexpr std::uint64_t hour = 3600000;
    // Thirty days before the counter wraps.
    std::uint64_t true_milliseconds = (std::uint64_t{1} << 32) - 30 * day;
    const std::uint64_t end = true_milliseconds + 60 * day;

    start_simulation_at(static_cast<std::uint32_t>(true_milliseconds));

    std::uint64_t frames = 0;
    std::uint64_t next_pause = true_milliseconds + 3 * hour;
    std::uint64_t hour_ends = true_milliseconds + hour;
    std::int32_t openings_this_hour = 0;
    double position_at_hour_start = 0;
    bool paused_this_hour = false;
    double previous_now = now;
    int hours_checked_after_wrap = 0;

    while (true_milliseconds < end) {
        if (true_milliseconds >= next_pause) {
            true_milliseconds += 60000 + frame_timing.next() % 540000;  // 1 to 10 minutes
            next_pause += 3 * hour;
            paused_this_hour = true;
        } else {
            true_milliseconds += 23 + frame_timing.next() % 21;  // 23 to 43 ms
        }
        scripted_milliseconds = static_cast<std::uint32_t>(true_milliseconds);

        const std::int32_t head_before = trail_head;
        advance_simulation();
        ++frames;

        ASSERT_GT(now, previous_now) << "frame " << frames;
        previous_now = now;
        ASSERT_LE(segment_start, now) << "frame " << frames;
        ASSERT_LT(now, segment_end) << "frame " << frames;
        ASSERT_LE(live_slots(), 501) << "frame " << frames;
        ASSERT_TRUE(head_is_finite()) << "frame " << frames;
        if (trail_head != head_before) {
            ++openings_this_hour;
        }

        if (true_milliseconds >= hour_ends) {
            // Every hour the ribbon moved on: slots kept opening and the path point moved.
            // A pause of minutes costs at most a sixth of the hour's openings.
            const int least_openings = paused_this_hour ? 35000 : 45000;
            EXPECT_GE(openings_this_hour, least_openings) << "hour ending at frame " << frames;
            EXPECT_NE(trail[trail_head].position_x, position_at_hour_start);
            if (counter_wraps > 0) {
                ++hours_checked_after_wrap;
            }
            openings_this_hour = 0;
            paused_this_hour = false;
            position_at_hour_start = trail[trail_head].position_x;
            hour_ends += hour;
        }
    }
    EXPECT_EQ(counter_wraps, 1u);
    EXPECT_GE(hours_checked_after_wrap, 29 * 24);
    EXPECT_GT(frames, 100000000u);
}

}  // namespace

/*
 * Checks the path's curve arithmetic and segment bookkeeping against numbers worked out by hand.
 * The code under test works on globals (`now`, the segment's times, `segment_t`, four channels of
 * control points and the random state), so a test sets these, makes its calls and reads them back.
 * init_path puts the segment's end one second in the past; advance_path begins a new segment once
 * `now` has reached the end, and derives `segment_t` from the clock. A new segment takes nine
 * draws in a fixed order, so seeds are picked to give one draw a known value. Comparisons are
 * mostly exact, so regrouped arithmetic that rounds differently fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "path/bezier.h"
#include "path/path_segments.h"
#include "support/reference_random.h"

namespace {

// --- Bezier evaluation

struct CurveCase {
    double p0, p1, p2, p3;
    double t;
    double value;
    double slope;
};

// The points 0, 0, 0, 1 reduce the cubic to t^3 with slope 3t^2, so t = 0.5 gives 0.125 and 0.75.
// The evenly spaced points 0, 1, 2, 3 reduce it to 3t with the constant slope 3.
TEST(Bezier, ValueAndSlopeAtChosenParameters) {
    const CurveCase cases[] = {
        {0, 0, 0, 1, 0.5, 0.125, 0.75},
        {0, 1, 2, 3, 0.25, 0.75, 3},
        // Not clamped: outside [0, 1] the same cubic is extrapolated (t^3 and 3t here).
        {0, 0, 0, 1, 2, 8, 12},
        {0, 0, 0, 1, -0.5, -0.125, 0.75},
        {0, 1, 2, 3, 2, 6, 3},
        {0, 1, 2, 3, -0.5, -1.5, 3},
        // Bit patterns that only the interpolations p + (q - p) t and the slope's own order
        // of sums give; the Bernstein sum or p (1 - t) + q t differ in the last place.
        {18.284, -31.583, 32.025, 57.763, 0.913, 50.28512904653499, 93.545549085},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.p0 << ' ' << c.p1 << ' ' << c.p2 << ' '
                                        << c.p3 << " at t = " << c.t);
        // The evaluation functions take only the control points; the parameter reaches them
        // through this global, so it must be set before they are called.
        segment_t = c.t;
        EXPECT_EQ(bezier_value(c.p0, c.p1, c.p2, c.p3), c.value);
        EXPECT_EQ(bezier_slope(c.p0, c.p1, c.p2, c.p3), c.slope);
    }
}

// At t = 0 an interpolation p + (q - p) t returns p exactly, so the start is compared by equality.
// At t = 1 it computes p + (q - p), which may round, so the end value gets a tolerance. The slopes
// are three times the first and last control point differences: 3 * (12.5 + 37.25) = 149.25 at the
// start of the first row.
TEST(Bezier, EndsOfTheSegment) {
    const double points[][4] = {
        {-37.25, 12.5, 88.0078125, 101.3},
        {0.7, -0.3, 2.1, -1.9},
        {1e6, -3e5, 42.0, 0.001},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p[0]);
        segment_t = 0.0;
        EXPECT_EQ(bezier_value(p[0], p[1], p[2], p[3]), p[0]);
        EXPECT_EQ(bezier_slope(p[0], p[1], p[2], p[3]), 3 * (p[1] - p[0]));
        segment_t = 1.0;
        // P3 up to rounding at the scale of the largest control point.
        const double scale =
            std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]), std::fabs(p[3])});
        EXPECT_NEAR(bezier_value(p[0], p[1], p[2], p[3]), p[3],
                    4 * std::numeric_limits<double>::epsilon() * scale);
        EXPECT_EQ(bezier_slope(p[0], p[1], p[2], p[3]), 3 * (p[3] - p[2]));
    }
}

// With equal points the differences q - p are zero, so the value is exact for any t, including
// those outside the segment. A sum of weighted points could miss -52.3 in the last place.
TEST(Bezier, EqualControlPointsStayPut) {
    for (double t : {-0.5, 0.0, 0.1, 0.37, 0.5, 0.999, 1.0, 2.0}) {
        SCOPED_TRACE(t);
        segment_t = t;
        EXPECT_EQ(bezier_value(-52.3, -52.3, -52.3, -52.3), -52.3);
        EXPECT_NEAR(bezier_slope(-52.3, -52.3, -52.3, -52.3), 0.0, 1e-12);
    }
}

struct CrossCase {
    Vector3 a, b, product;
};

// The inputs and products are exact in binary, which allows equality. For (1.5, -2, 3) x (4, 0.25,
// -1), x is (-2)(-1) - 3 * 0.25 = 1.25, y is 3 * 4 - 1.5 * (-1) = 13.5 and z is 1.5 * 0.25 - (-2)
// * 4 = 8.375. The last row swaps the operands and must flip the signs.
TEST(CrossProduct, RightHandedProduct) {
    const CrossCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{1.5, -2, 3}, {1.5, -2, 3}, {0, 0, 0}},
        {{1.5, -2, 3}, {4, 0.25, -1}, {1.25, 13.5, 8.375}},
        {{4, 0.25, -1}, {1.5, -2, 3}, {-1.25, -13.5, -8.375}},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '(' << c.a.x << ' ' << c.a.y << ' ' << c.a.z << ") x ("
                                        << c.b.x << ' ' << c.b.y << ' ' << c.b.z << ')');
        const Vector3 product = cross_product(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z);
        EXPECT_EQ(product.x, c.product.x);
        EXPECT_EQ(product.y, c.product.y);
        EXPECT_EQ(product.z, c.product.z);
    }
}

// --- Path segments

class PathSegments : public ::testing::Test {
  protected:
    // The path's state is global and outlives a test, so it is put back here. With `now` and
    // segment_end both 0 a frame already counts as having reached the end. Seed 1 also serves as a
    // marker: a random_state still at 1 shows that nothing was drawn.
    void SetUp() override {
        pi = std::atan2(0.0, -1.0);
        epsilon = 1e-6;
        now = 0.0;
        for (PathChannel* channel : all_channels) {
            *channel = PathChannel{};
        }
        segment_start = 0.0;
        segment_end = 0.0;
        segment_t = 0.0;
        seed_random(1);
    }

    // The order x, y, z, twist is also the order of the start-up draws; tests that index this
    // array rely on it.
    PathChannel* const all_channels[4] = {&x_channel, &y_channel, &z_channel, &twist_channel};
};

TEST_F(PathSegments, StartUpDrawsOnlyTheFourSecondControlPoints) {
    // After seed 1 the generator gives 41, 18467, 6334, 26500, 19169, ...
    now = 1000.25;
    // Reads `now` and takes draws, so both the clock and the seed must be set beforehand. The end
    // time becomes 1000.25 - 1 = 999.25, which makes the first frame begin a segment at once.
    init_path();

    EXPECT_EQ(segment_end, 999.25);
    // A draw is centred by taking off 16384 and then scaled: 41 - 16384 = -16343, over 128. The
    // twist is scaled by pi / 16384 instead, from 26500 - 16384 = 10116.
    EXPECT_EQ(x_channel.p2, -16343.0 / 128);
    EXPECT_EQ(y_channel.p2, 2083.0 / 128);
    EXPECT_EQ(z_channel.p2, -10050.0 / 128);
    EXPECT_EQ(twist_channel.p2, 10116 * pi / 16384);
    for (const PathChannel* channel : all_channels) {
        EXPECT_EQ(channel->p0, 0.0);
        EXPECT_EQ(channel->p1, 0.0);
        EXPECT_EQ(channel->p3, 0.0);
    }
    EXPECT_EQ(segment_start, 0.0);
    EXPECT_EQ(segment_t, 0.0);
    EXPECT_EQ(rand15(), 19169) << "start-up must take exactly four draws";
}

struct FirstFrameCase {
    int duration_draw;
    double frame_delay;  // seconds between the start-up reading and the first frame
    double parameter;
    // Zero selects exact comparison; the longest duration has only a rounded expected value and
    // needs a margin.
    double tolerance;
};

// The first segment starts one second before the start-up reading but ends a drawn duration after
// the first frame's time. With draw 0 and no delay it runs from 4999 to 5000.5, so the frame is 1
// / 1.5 = 2/3 along.
TEST_F(PathSegments, FirstFrameBeginsTheFirstSegmentPartWay) {
    const FirstFrameCase cases[] = {
        {0, 0.0, 2.0 / 3.0, 0.0},
        {32767, 0.0, 0.18182, 1e-5},
        {8192, 0.5, 0.5, 0.0},  // (1 + 0.5) / (1.5 + 0.5 + 1)
    };
    for (const FirstFrameCase& c : cases) {
        SCOPED_TRACE(c.duration_draw);
        // Clears the channels and times that the preceding case left behind.
        SetUp();
        // Start-up uses up four draws, so the fifth is the first one of the new segment, which
        // sets its duration.
        seed_random(seed_for_draw(4, c.duration_draw));
        now = 5000.0;
        init_path();
        // Copied before advance_path, which replaces P2; the check on P1 below needs the start-up
        // values.
        const PathChannel initial[4] = {x_channel, y_channel, z_channel, twist_channel};

        now = 5000.0 + c.frame_delay;
        advance_path();

        EXPECT_EQ(segment_start, 4999.0);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(all_channels[i]->p0, 0.0) << "the path sets out from the origin";
            // The new P1 is 2 * P3 - P2 of the old segment, and P3 is 0 after start-up, which
            // leaves -P2.
            EXPECT_EQ(all_channels[i]->p1, -initial[i].p2);
        }
        if (c.tolerance == 0.0) {
            EXPECT_EQ(segment_t, c.parameter);
        } else {
            EXPECT_NEAR(segment_t, c.parameter, c.tolerance);
        }
    }
}

struct JointCase {
    double old_p2, old_p3;
    double p0, p1;
};

// A new segment takes P0 = old P3 and P1 = 2 * P3 - P2, which mirrors the old P2 about the joint.
// Old points 10 and 4 give P0 = 4 and P1 = 2 * 4 - 10 = -2. Value and slope with respect to the
// parameter then agree at the joint; the slope in time may still jump, as durations differ.
TEST_F(PathSegments, JointKeepsValueAndParameterSlope) {
    const JointCase cases[] = {
        {10, 4, 4, -2},
        {-3.5, 2.25, 2.25, 8},
        {0, -7, -7, -14},
        {1, 0.5, 0.5, 0},
        // P3 doubled first, then P2 taken off: (P3 - P2) + P3 gives -0.3803505363562448.
        {0.9724671204801023, 0.29605829206192874, 0.29605829206192874, -0.38035053635624483},
    };
    for (const JointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "old P2 " << c.old_p2 << ", old P3 " << c.old_p3);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The other channels get other points, so a mix-up between channels shows.
            for (int other = 0; other < 4; ++other) {
                *all_channels[other] = {-1, -2, other + 100.0, other + 200.0};
            }
            *all_channels[i] = {-1, -2, c.old_p2, c.old_p3};
            segment_end = 100.0;
            now = 100.0;
            // Called directly, so no end time has to be reached. The draws vary from call to call,
            // but P0 and P1 do not depend on them.
            start_segment();
            EXPECT_EQ(all_channels[i]->p0, c.p0);
            EXPECT_EQ(all_channels[i]->p1, c.p1);
        }
    }
}

struct DurationCase {
    int draw;
    double now;
    double segment_end;
};

// The duration is draw / 8192 + 0.5 seconds, counted from `now`: the largest draw, 32767, gives
// 3.9998779296875 + 0.5.
TEST_F(PathSegments, FirstDrawSetsTheEndTime) {
    const DurationCase cases[] = {
        {0, 100.0, 100.5},
        {32767, 100.0, 104.4998779296875},
        // The draw's seconds are added to `now` first and the half second after: the other
        // groupings give 2.2355986328125.
        {13833, 0.047, 2.2355986328124997},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.draw);
        seed_random(seed_for_draw(0, c.draw));
        // Set a quarter second before `now`, so that a segment wrongly begun at `now` would show.
        segment_end = c.now - 0.25;
        now = c.now;
        start_segment();
        EXPECT_EQ(segment_start, c.now - 0.25) << "a segment begins at the old end time";
        EXPECT_EQ(segment_end, c.segment_end);
    }
}

struct EndPointCase {
    const char* name;
    // Draws that start_segment takes before the one under test. Draw 0 is the duration, 1 to 3 are
    // P3 of x, y and z, 4 to 6 their P2, 7 the twist's P3 and 8 its P2.
    int draws_before;
    int draw;
    const double PathChannel::*point;
    PathChannel* channel;
    double value;
};

TEST_F(PathSegments, CentredDrawsGiveTheNewEndPoints) {
    const EndPointCase cases[] = {
        {"x P3 lowest", 1, 0, &PathChannel::p3, &x_channel, -128.0},
        {"x P3 middle", 1, 16384, &PathChannel::p3, &x_channel, 0.0},
        {"x P3 highest", 1, 32767, &PathChannel::p3, &x_channel, 127.9921875},
        {"y P3 highest", 2, 32767, &PathChannel::p3, &y_channel, 127.9921875},
        {"z P3 lowest", 3, 0, &PathChannel::p3, &z_channel, -128.0},
        {"twist P3 lowest", 7, 0, &PathChannel::p3, &twist_channel, -std::atan2(0.0, -1.0)},
        {"twist P3 middle", 7, 16384, &PathChannel::p3, &twist_channel, 0.0},
        {"twist P3 highest", 7, 32767, &PathChannel::p3, &twist_channel,
         std::atan2(0.0, -1.0) - std::atan2(0.0, -1.0) / 16384},
    };
    for (const EndPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        seed_random(seed_for_draw(c.draws_before, c.draw));
        start_segment();
        EXPECT_EQ(c.channel->*c.point, c.value);
    }
}

// P2 is P3 plus a centred draw times 0.003125. Draw 0 gives -16384 * 0.003125 = -51.2, the middle
// draw 0, and the highest 16383 * 0.003125 = 51.196875. The last is checked with a margin because
// adding P3 and taking it off again rounds.
TEST_F(PathSegments, SecondControlPointsLieAroundTheNewEndPoints) {
    PathChannel* const position_channels[] = {&x_channel, &y_channel, &z_channel};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        PathChannel& channel = *position_channels[axis];
        seed_random(seed_for_draw(4 + axis, 0));
        start_segment();
        EXPECT_EQ(channel.p2, channel.p3 - 51.2);

        seed_random(seed_for_draw(4 + axis, 16384));
        start_segment();
        EXPECT_EQ(channel.p2, channel.p3);

        seed_random(seed_for_draw(4 + axis, 32767));
        start_segment();
        EXPECT_NEAR(channel.p2 - channel.p3, 51.196875, 1e-12);
    }

    // The twist's P2 multiplies the draw by pi before scaling by 0.4 / 16384. With draw 8
    // giving P3 = 0 and draw 9 giving c = -16375, that is -1.255946770081369; c * (0.4 pi)
    // / 16384 and c * (pi * 0.4 / 16384) give -1.2559467700813687.
    seed_random(seed_for_two_draws(7, 16384, 9));
    start_segment();
    EXPECT_EQ(twist_channel.p3, 0.0);
    EXPECT_EQ(twist_channel.p2, -1.255946770081369);
}

// Every centred draw of the path but the twist's end slope is random_centered of 128, 51.2 or pi,
// which the random source's tests exercise: over all 32768 values of each draw the path gives,
// bit for bit, what it computed with its own scalings before (c / 128, c * 0.003125 + P3 and
// (c * pi) / 16384 for the draw's c = value - 16384). The twist's end slope keeps its own order
// of rounding, which random_centered(0.4 pi) does not follow for every value.
TEST_F(PathSegments, CentredDrawsAreRandomCenteredForEveryValue) {
    struct Draw {
        const char* name;
        bool at_start_up;  // init_path's draws, else start_segment's
        int draws_before;
        PathChannel* channel;
        double PathChannel::*point;
        enum { position, slope, twist } scaling;
    };
    const Draw draws[] = {
        {"start-up x P2", true, 0, &x_channel, &PathChannel::p2, Draw::position},
        {"start-up y P2", true, 1, &y_channel, &PathChannel::p2, Draw::position},
        {"start-up z P2", true, 2, &z_channel, &PathChannel::p2, Draw::position},
        {"start-up twist P2", true, 3, &twist_channel, &PathChannel::p2, Draw::twist},
        {"draw 2, x P3", false, 1, &x_channel, &PathChannel::p3, Draw::position},
        {"draw 3, y P3", false, 2, &y_channel, &PathChannel::p3, Draw::position},
        {"draw 4, z P3", false, 3, &z_channel, &PathChannel::p3, Draw::position},
        {"draw 5, x P2", false, 4, &x_channel, &PathChannel::p2, Draw::slope},
        {"draw 6, y P2", false, 5, &y_channel, &PathChannel::p2, Draw::slope},
        {"draw 7, z P2", false, 6, &z_channel, &PathChannel::p2, Draw::slope},
        {"draw 8, twist P3", false, 7, &twist_channel, &PathChannel::p3, Draw::twist},
    };
    const double pi_value = std::atan2(0.0, -1.0);
    for (const Draw& draw : draws) {
        SCOPED_TRACE(draw.name);
        int differing = 0;
        for (int value = 0; value < 32768; ++value) {
            // Reseeding for each value puts it at the same place in the sequence, so the loop
            // covers the draw's full range.
            seed_random(seed_for_draw(draw.draws_before, value));
            if (draw.at_start_up) {
                init_path();
            } else {
                start_segment();
            }
            const double c = static_cast<double>(value - 16384);
            double expected = 0.0;
            switch (draw.scaling) {
                case Draw::position:
                    expected = c * (1.0 / 128);
                    break;
                case Draw::slope:
                    // P3 was drawn afresh by the same start_segment call, so it must be read after
                    // that call.
                    expected = c * 0.003125 + draw.channel->p3;
                    break;
                case Draw::twist:
                    expected = (c * pi_value) * (1.0 / 16384);
                    break;
            }
            differing += draw.channel->*draw.point == expected ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << "of 32768 values";
    }

    // Draw 9: the program's own rounding for every value, and random_centered's differs.
    int differing_from_the_program = 0;
    int differing_from_random_centered = 0;
    for (int value = 0; value < 32768; ++value) {
        seed_random(seed_for_draw(8, value));
        start_segment();
        const double c = static_cast<double>(value - 16384);
        differing_from_the_program +=
            twist_channel.p2 == (c * pi_value) * 0.0000244140625 + twist_channel.p3 ? 0 : 1;
        // Replays the same value as the very next draw, for random_centered to consume. The twist
        // channel keeps the result of start_segment above, so both formulas are compared with the
        // same P2 and P3.
        seed_random(seed_for_draw(0, value));
        differing_from_random_centered +=
            twist_channel.p2 == random_centered(0.4 * pi_value) + twist_channel.p3 ? 0 : 1;
    }
    EXPECT_EQ(differing_from_the_program, 0);
    // At least one value must differ; this is what rules out using random_centered for this draw.
    EXPECT_GT(differing_from_random_centered, 0);
}

TEST_F(PathSegments, LateFrameStretchesTheNewSegment) {
    // Two seconds late, shortest duration: the segment spans 2.5 s and the frame is 0.8 along.
    seed_random(seed_for_draw(0, 0));
    segment_start = 8.0;
    segment_end = 10.0;
    now = 12.0;
    advance_path();
    EXPECT_EQ(segment_start, 10.0);
    EXPECT_EQ(segment_end, 12.5);
    EXPECT_EQ(segment_t, 0.8);
}

TEST_F(PathSegments, VeryLateFrameBeginsOneSegmentOnly) {
    seed_random(777);
    segment_start = 8.0;
    segment_end = 10.0;
    now = 30.0;

    advance_path();

    EXPECT_EQ(random_state, ReferenceRandom(777).skip(9).state()) << "exactly nine draws";
    EXPECT_EQ(segment_start, 10.0);
    EXPECT_GT(segment_end, now);
    EXPECT_GE(segment_t, 0.0);
    EXPECT_LT(segment_t, 1.0);
    EXPECT_EQ(segment_t, 20.0 / (segment_end - 10.0));
}

TEST_F(PathSegments, NewSegmentExactlyAtTheEndTime) {
    x_channel = {1, 2, 3, 4};
    segment_start = 10.0;
    segment_end = 12.0;

    // The largest double below the end time still belongs to the old segment; at 12.0 itself the
    // next one begins. The interval is therefore closed at its start and open at its end, and the
    // parameter stays below 1.
    now = std::nextafter(12.0, 0.0);
    advance_path();
    EXPECT_EQ(random_state, 1u) << "no draw before the end time";
    EXPECT_EQ(segment_start, 10.0);
    EXPECT_EQ(x_channel.p3, 4.0);
    EXPECT_LT(segment_t, 1.0);

    now = 12.0;
    advance_path();
    EXPECT_EQ(segment_start, 12.0);
    EXPECT_EQ(x_channel.p0, 4.0);
    EXPECT_EQ(segment_t, 0.0);
}

TEST_F(PathSegments, ParameterFollowsTheClockWithinASegment) {
    // Start, end, now and the parameter. 3 / 5 is 0.6 by division; 3 * (1 / 5) would give
    // 0.6000000000000001.
    const double cases[][4] = {
        {10, 12, 10, 0.0}, {10, 12, 11.5, 0.75}, {10, 12, 11, 0.5}, {10, 15, 13, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[2]);
        segment_start = c[0];
        segment_end = c[1];
        now = c[2];
        advance_path();
        EXPECT_EQ(segment_t, c[3]);
    }
    EXPECT_EQ(random_state, 1u) << "no segment began";
}

// Frames an eighth of a second apart cover about 50 seconds, enough for several segments. The
// first run records the points and end times, the second compares them.
TEST_F(PathSegments, SameSeedAndClockGiveTheSamePath) {
    constexpr int frames = 400;
    // Static, to keep about 50 KB of records off the stack.
    static PathChannel first_run[frames][4];
    static double first_ends[frames];
    for (int run = 0; run < 2; ++run) {
        // The second run starts from whatever the first left in the globals, so equality also
        // shows that the seed, the clock and init_path together determine the path.
        seed_random(4711);
        now = 300.0;
        init_path();
        for (int frame = 0; frame < frames; ++frame) {
            now = 300.0 + frame * 0.125;
            advance_path();
            for (int i = 0; i < 4; ++i) {
                const PathChannel& c = *all_channels[i];
                if (run == 0) {
                    first_run[frame][i] = c;
                } else {
                    const PathChannel& f = first_run[frame][i];
                    ASSERT_TRUE(c.p0 == f.p0 && c.p1 == f.p1 && c.p2 == f.p2 && c.p3 == f.p3)
                        << "frame " << frame << " channel " << i;
                }
            }
            if (run == 0) {
                first_ends[frame] = segment_end;
            } else {
                ASSERT_EQ(segment_end, first_ends[frame]) << "frame " << frame;
            }
        }
    }
}

}  // namespace

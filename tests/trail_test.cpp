/*
 * Drives the trail ring with chosen times and checks which slots expire, when a new head opens and
 * how the indices wrap. A test lays out the ring with place_slots() or init_trail(), then steps it
 * with frame_at() and reads the indices and stamps back. All of this state is global, so the
 * fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/clock.h"
#include "support/live_slots.h"
#include "support/reference_clock.h"
#include "trail/trail_ring.h"

namespace {

class TrailRing : public ::testing::Test {
  protected:
    // Tests that loop over cases also call this themselves, since the framework runs it once per
    // test, not once per case.
    void SetUp() override {
        std::memset(trail, 0, sizeof trail);
        std::memset(ribbon_vertices, 0, sizeof ribbon_vertices);
        std::memset(ribbon_normals, 0, sizeof ribbon_normals);
        trail_tail = 0;
        trail_head = 0;
        current_sample = nullptr;
        now = 0.0;
    }

    // Slots first, first + 1, ... stamped with the given times; the last one is the head.
    void place_slots(int first, std::initializer_list<double> times) {
        int index = first;
        trail_tail = first;
        for (double time : times) {
            trail[index].time = time;
            trail_head = index;
            // The mask lets a run cross the end of the ring: from slot 510, the third time lands
            // in slot 0.
            index = (index + 1) & trail_index_mask;
        }
    }

    // update_trail() takes its time from the global `now`, which must therefore be set first.
    void frame_at(double time) {
        now = time;
        update_trail();
    }
};

TEST_F(TrailRing, StartUpStampsSlotZeroOneSecondBack) {
    // Stale indices, so that the zeros checked below can only come from init_trail().
    trail_tail = 7;
    trail_head = 9;
    now = 1000.5;
    init_trail();
    EXPECT_EQ(trail[0].time, 999.5);
    EXPECT_EQ(trail_tail, 0);
    EXPECT_EQ(trail_head, 0);
    EXPECT_EQ(trail[0].position_x, 0.0);
    EXPECT_EQ(trail[1].time, 0.0);
}

// Slot 0 is stamped one second back, well over 0.06 s, so even a frame at the start-up time opens
// a new head.
TEST_F(TrailRing, FirstFrameOpensSlotOne) {
    now = 1000.0;
    init_trail();
    frame_at(1000.0);  // in the same millisecond as start-up
    EXPECT_EQ(trail_tail, 0);
    EXPECT_EQ(trail_head, 1);
    EXPECT_EQ(trail[1].time, 1000.0);
    EXPECT_EQ(trail[0].time, 999.0);
    EXPECT_EQ(current_sample, &trail[1]);
}

// Each case is judged at 130, so a stamp of 100.0 is exactly 30 s old; `tail` is the first slot
// left.
struct ExpiryCase {
    const char* name;
    double tail_times[3];  // slots 0 to 2; slot 3 is the head, at 129
    int tail;
};

TEST_F(TrailRing, ExpiresSlotsThirtySecondsOldAndStopsAtAYoungerOne) {
    const ExpiryCase cases[] = {
        {"exactly 30 s expires, 29.999 s stays", {100.0, 100.001, 101.0}, 1},
        {"30.5 and 30 expire, 29.5 stays", {99.5, 100.0, 100.5}, 2},
        {"29.999 s stays", {100.001, 101.0, 102.0}, 0},
        {"all but the head expire", {90.0, 95.0, 99.0}, 3},
    };
    for (const ExpiryCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place_slots(0, {c.tail_times[0], c.tail_times[1], c.tail_times[2], 129.0});
        frame_at(130.0);
        EXPECT_EQ(trail_tail, c.tail);
        // The head at 129 is 1 s old, so each case opens slot 4 as well, whatever expires.
        EXPECT_EQ(trail_head, 4);
    }
}

// Slot 40 alone is placed, as both tail and head; `advances` tells whether slot 41 opens.
struct HeadCase {
    const char* name;
    double head_time;
    double now;
    bool advances;
};

TEST_F(TrailRing, OpensANewHeadOnceTheOldOneIsSixtyMillisecondsOld) {
    const HeadCase cases[] = {
        {"exactly 0.06 s", 0.0, 0.06, true},
        {"0.059 s", 0.001, 0.06, false},
        {"just under 0.06 s", 0.0, std::nextafter(0.06, 0.0), false},
        {"0.07 s", 0.0, 0.07, true},
        {"one hour", 0.0, 3600.0, true},
        // 1000.06 - 1000 is 0.0599999999999454 in doubles: the age is compared as computed.
        {"1000.06 after 1000", 1000.0, 1000.06, false},
        {"negative age", 5.0, 4.0, false},
    };
    for (const HeadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place_slots(40, {c.head_time});
        frame_at(c.now);
        // Holds even for the head an hour old, because a tail that is also the head is not tested
        // for age.
        EXPECT_EQ(trail_tail, 40);
        if (c.advances) {
            EXPECT_EQ(trail_head, 41);
            EXPECT_EQ(trail[41].time, c.now);
        } else {
            EXPECT_EQ(trail_head, 40);
            EXPECT_EQ(trail[41].time, 0.0);
        }
        EXPECT_EQ(trail[40].time, c.head_time);
        // The current sample is the head, whether the frame opened it or kept it.
        EXPECT_EQ(current_sample, &trail[trail_head]);
    }
}

// A long gap is not filled in: one frame opens at most one slot, stamped with that frame's time.
TEST_F(TrailRing, FramesOneSecondApartOpenOneSlotEach) {
    now = 50.0;
    init_trail();
    for (int frame = 1; frame <= 3; ++frame) {
        frame_at(50.0 + frame);
        EXPECT_EQ(trail_head, frame);
        EXPECT_EQ(trail[frame].time, 50.0 + frame);
        EXPECT_EQ(trail_tail, 0);
    }
}

TEST_F(TrailRing, IndicesWrapFrom511ToZero) {
    // At 30, slot 510 is 30 s old and goes, while 511 is 20 s old and stays; the new head wraps to
    // 0. At 40.5, slot 511 is 30.5 s old and the tail wraps too.
    place_slots(510, {0.0, 10.0});
    frame_at(30.0);
    EXPECT_EQ(trail_tail, 511);
    EXPECT_EQ(trail_head, 0);
    EXPECT_EQ(trail[0].time, 30.0);
    EXPECT_EQ(current_sample, &trail[0]);

    frame_at(40.5);
    EXPECT_EQ(trail_tail, 0);
    EXPECT_EQ(trail_head, 1);
}

// Shows the order within a frame: expiry comes before the new head opens. The other way round,
// slot 5 would no longer be the head when tested and would go at once.
TEST_F(TrailRing, LoneHeadIsNeverExpired) {
    place_slots(5, {0.0});
    frame_at(100.0);
    EXPECT_EQ(trail_tail, 5) << "no age is tested when the tail is the head";
    EXPECT_EQ(trail_head, 6);

    frame_at(100.01);
    EXPECT_EQ(trail_tail, 6) << "the old head goes in the next frame";
    // The head opened at 100 is only 0.01 s old, so no other opens.
    EXPECT_EQ(trail_head, 6);
}

TEST_F(TrailRing, PauseOfThirtySecondsLeavesOnlyTheOldAndNewHead) {
    for (double pause : {30.0, 30.001, 45.0, 3600.0}) {
        SCOPED_TRACE(pause);
        SetUp();
        now = 1000.0;
        init_trail();
        double time = 1000.0;
        for (int frame = 0; frame < 2500; ++frame) {  // 40 s of 16 ms frames
            time += 0.016;
            frame_at(time);
        }
        // With 16 ms frames a slot opens every fourth frame, 64 ms apart, so 30 s holds about 469;
        // the ring is well filled before the pause.
        ASSERT_GT(live_slots(), 400);
        const int old_head = trail_head;

        frame_at(time + pause);
        EXPECT_EQ(trail_tail, old_head);
        EXPECT_EQ(trail_head, (old_head + 1) & trail_index_mask);
        EXPECT_EQ(trail[trail_head].time, time + pause);

        frame_at(time + pause + 0.016);
        // The old head is past 30 s and no longer the head, so it expires; the new one is 16 ms
        // old and stays alone.
        EXPECT_EQ(trail_tail, trail_head);
    }
}

// After a step back the ages are negative, so nothing expires or opens until the clock passes the
// stamps again. The head at 1000 then needs its usual 0.06 s: 1000.05 is too soon, 1000.07 is
// enough.
TEST_F(TrailRing, ClockSteppingBackHoldsTheRing) {
    place_slots(100, {990.0, 995.0, 1000.0});
    frame_at(500.0);
    EXPECT_EQ(trail_tail, 100);
    EXPECT_EQ(trail_head, 102);

    frame_at(1000.05);
    EXPECT_EQ(trail_head, 102);

    frame_at(1000.07);
    EXPECT_EQ(trail_head, 103);
    frame_at(1019.9);
    EXPECT_EQ(trail_tail, 100);
    frame_at(1020.5);
    EXPECT_EQ(trail_tail, 101) << "990 is 30.5 s old now";
}

// Steady frames of one length: the ring never holds more than 501 slots, and the stamps along
// the live run rise by at least 0.06 s.
TEST_F(TrailRing, SteadyFramesStayWithinTheRing) {
    // 59, 60 and 61 lie around the 60 ms sampling interval, and 250 is a frame much longer than
    // it.
    for (std::uint32_t frame_milliseconds : {1u, 3u, 7u, 16u, 59u, 60u, 61u, 250u}) {
        SCOPED_TRACE(frame_milliseconds);
        SetUp();
        std::uint32_t milliseconds = 123456789;
        now = reference_now(milliseconds);
        init_trail();
        int most_live = 0;
        // 70 s is more than twice the lifetime; 16 ms frames open about 1090 slots in it, which
        // takes the indices round the ring twice.
        for (std::uint32_t elapsed = 0; elapsed < 70000; elapsed += frame_milliseconds) {
            milliseconds += frame_milliseconds;
            frame_at(reference_now(milliseconds));
            most_live = std::max(most_live, live_slots());
        }
        EXPECT_LE(most_live, 501);
        // At least one slot per frame or per 0.06 s, whichever is longer, over 30 s.
        const std::uint32_t interval =
            ((60 + frame_milliseconds - 1) / frame_milliseconds + 1) * frame_milliseconds;
        // The interval is 60 ms rounded up to whole frames, plus one frame because a computed age
        // can fall just short of 0.06. For 16 ms that is (4 + 1) * 16 = 80 ms, hence at least 375
        // slots.
        EXPECT_GE(most_live, static_cast<int>(30000 / interval));
        for (int i = trail_tail; i != trail_head; i = (i + 1) & trail_index_mask) {
            const int next = (i + 1) & trail_index_mask;
            ASSERT_GE(trail[next].time - trail[i].time, sample_interval) << "slot " << i;
        }
        EXPECT_LT(now - trail[trail_tail].time, trail_lifetime);
    }
}

}  // namespace

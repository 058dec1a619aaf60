// A long run of the clock, path, trail and sample stages under a scripted millisecond counter:
// frames of mixed lengths, late frames, pauses of more than the trail's lifetime and the
// counter's wrap, with what must always hold checked after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "frame/simulation.h"
#include "path/path_segments.h"
#include "support/live_slots.h"
#include "support/reference_clock.h"
#include "support/reference_random.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "support/xorshift_source.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

namespace {

constexpr int frames = 120000;
// A 32-bit millisecond counter runs through this many values before it starts again at 0. The test
// keeps its own count in 64 bits, so that count passes this value without wrapping.
constexpr std::uint64_t counter_period = std::uint64_t{1} << 32;

// Frame lengths come from a generator of their own, apart from the program's random sequence.
class FrameSchedule {
  public:
    std::uint64_t next_milliseconds(int frame) {
        // Drawn on every call, even in the phases that don't use it, so adding a branch or another
        // draw shifts every later frame length. Phase lengths matter to the thresholds at the end
        // of the test.
        const std::uint32_t roll = lengths_.next() % 10000;
        // Phases of 25000, 1000, 3000 and 1000 frames, four times over.
        const int phase_frame = frame % 30000;
        // Steps of 0 to 3 ms average 1.5 ms, so 25000 frames take about 37.5 s, longer than the 30
        // s lifetime. A step of 0 also tests frames in which time stands still.
        if (phase_frame < 25000) {
            // A fast machine, frames of a few milliseconds: the ring fills up to its limit.
            return lengths_.next() % 4;
        }
        if (phase_frame < 26000) {
            // A slow renderer, with now and then a stall.
            return roll < 9800 ? 40 + lengths_.next() % 200 : 1000 + lengths_.next() % 6000;
        }
        if (phase_frame < 29000) {
            // Mixed, with late frames and the odd pause past the trail's lifetime.
            if (roll < 15) {
                // Exactly 30000 ms hits the edge where a slot's age equals the lifetime. About 15
                // in 10000 of the 12000 mixed frames end up here, some 18 pauses in the whole run.
                return roll < 4 ? 30000 : 30000 + lengths_.next() % 90000;
            }
            if (roll < 300) {
                return 500 + lengths_.next() % 20000;
            }
            return lengths_.next() % 80;
        }
        // Around the sampling interval.
        return 55 + lengths_.next() % 11;
    }

  private:
    // The fixed seed gives the same frames on each run, so the frame number in a failure message
    // can be reached again.
    XorshiftSource lengths_{0x2545F4914F6CDD1Dull};
};

// State copied before a frame, because the stages overwrite it in place and the checks compare old
// with new.
struct Snapshot {
    PathChannel channels[4];
    double segment_start, segment_end;
    std::uint32_t random_state;
    std::int32_t tail, head;
    TrailSample head_sample;
    double head_vertices[2][3];
    double head_normals[2][3];
};

Snapshot take_snapshot() {
    Snapshot s{};
    s.channels[0] = x_channel;
    s.channels[1] = y_channel;
    s.channels[2] = z_channel;
    s.channels[3] = twist_channel;
    s.segment_start = segment_start;
    s.segment_end = segment_end;
    s.random_state = random_state;
    s.tail = trail_tail;
    s.head = trail_head;
    s.head_sample = trail[trail_head];
    // Slot i owns the adjacent rows 2i and 2i + 1, so a single copy takes both edges.
    std::memcpy(s.head_vertices, ribbon_vertices[2 * trail_head], sizeof s.head_vertices);
    std::memcpy(s.head_normals, ribbon_normals[2 * trail_head], sizeof s.head_normals);
    return s;
}

bool same_channel(const PathChannel& a, const PathChannel& b) {
    return a.p0 == b.p0 && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
}

// Collects the first broken rule of a frame.
class Checker {
  public:
    explicit Checker(int frame) : frame_(frame) {}
    void require(bool holds, const char* rule) {
        // The message is built only for the first broken rule; later ones in the same frame are
        // often its consequences. 17 digits are enough to give back the exact double.
        if (!holds && message_.empty()) {
            std::ostringstream out;
            out.precision(17);
            out << "frame " << frame_ << ", now " << now << ": " << rule;
            message_ = out.str();
        }
    }
    bool ok() const {
        return message_.empty();
    }
    const std::string& message() const {
        return message_;
    }

  private:
    int frame_;
    std::string message_;
};

// A change of the random state serves as the sign that a segment began during the frame. Without
// it the whole path must be untouched; with it the new segment is checked against the old one.
void check_path(Checker& check, const Snapshot& before) {
    // The interval is half open: when now equals the end, the next segment must already have
    // begun, which keeps the parameter below 1.
    check.require(segment_start <= now && now < segment_end, "segment_start <= now < segment_end");
    check.require(segment_t >= 0.0 && segment_t < 1.0, "0 <= segment_t < 1");
    const PathChannel* const channels[4] = {&x_channel, &y_channel, &z_channel, &twist_channel};

    if (random_state == before.random_state) {
        check.require(segment_end == before.segment_end && segment_start == before.segment_start,
                      "segment times change only with a new segment");
        for (int i = 0; i < 4; ++i) {
            check.require(same_channel(*channels[i], before.channels[i]),
                          "control points change only with a new segment");
        }
        return;
    }

    // Nine draws, not a multiple of nine: a pause that outlasts several segments still starts just
    // one.
    check.require(random_state == ReferenceRandom(before.random_state).skip(9).state(),
                  "a new segment takes exactly nine draws");
    check.require(before.segment_end <= now, "a segment begins only once its end is reached");
    check.require(segment_start == before.segment_end, "a segment begins at the old end time");
    // The end is measured from now but the start is the old end, so a late frame gives a long
    // segment. With an old end of 100 s and now at 130 s, it runs from 100 s to at least 130.5 s.
    // The upper limit is 0.5 + 4 * 32767 / 32768.
    const double ahead = segment_end - now;
    check.require(ahead >= 0.5 - 1e-9 && ahead <= 4.4998779296875 + 1e-9,
                  "the new end lies 0.5 to 4.4998779296875 s after now");
    check.require(segment_end - segment_start >= 0.5, "a segment spans at least 0.5 s");

    for (int i = 0; i < 4; ++i) {
        const PathChannel& old = before.channels[i];
        const PathChannel& fresh = *channels[i];
        check.require(fresh.p0 == old.p3, "the value is continuous at the joint");
        // The tolerance grows with the control points, since P1 is rounded at their magnitude; the
        // 1.0 keeps it above zero when both are 0. With old P2 = 10 and P3 = 14, the new P1 must
        // be 18. Only the slope in the parameter is compared, so speed over time may change where
        // segment lengths differ.
        const double scale = std::fabs(old.p3) + std::fabs(old.p2) + 1.0;
        check.require(std::fabs((fresh.p1 - fresh.p0) - (old.p3 - old.p2)) <= 1e-14 * scale,
                      "the parameter slope is continuous at the joint");
    }
    for (int i = 0; i < 3; ++i) {
        const PathChannel& c = *channels[i];
        // Multiplying by a power of two is exact, so a point on the grid gives a whole number
        // without any tolerance: 127.9921875 gives 16383.
        const double steps = c.p3 * 128;
        check.require(steps == std::floor(steps) && steps >= -16384 && steps <= 16383,
                      "a position end point lies on the 1/128 grid within [-128, 128)");
        // The limits are 0.4 of the end point's own range: 0.4 * -128 = -51.2 and 0.4 *
        // 127.9921875 = 51.196875. The subtraction rounds, hence the small margin.
        const double reach = c.p2 - c.p3;
        check.require(reach >= -51.2 - 1e-12 && reach <= 51.196875 + 1e-12,
                      "a position P2 lies within [-51.2, 51.196875] of P3");
    }
    const double twist_reach = twist_channel.p2 - twist_channel.p3;
    check.require(twist_channel.p3 >= -pi && twist_channel.p3 <= pi - pi / 16384,
                  "the twist end point lies within [-pi, pi)");
    check.require(
        twist_reach >= -0.4 * pi - 1e-12 && twist_reach <= 0.4 * pi * 16383 / 16384 + 1e-12,
        "the twist P2 lies within 0.4 pi of P3");
}

void check_trail(Checker& check, const Snapshot& before) {
    check.require(current_sample == &trail[trail_head], "current_sample is the head slot");
    // 500 intervals of 0.06 s fill the 30 s lifetime, and 501 stamps bound them.
    check.require(live_slots() <= 501, "at most 501 live slots");

    // Expired slots were 30 s old or older; the tail never passes the old head.
    for (int i = before.tail; i != trail_tail; i = (i + 1) & trail_index_mask) {
        check.require(i != before.head, "the tail never passes the head");
        check.require(now - trail[i].time >= trail_lifetime, "only slots 30 s old expire");
        // Past the old head the slots aren't part of the old live run, so their stamps say nothing
        // about expiry.
        if (i == before.head) {
            break;
        }
    }

    const bool advanced = trail_head != before.head;
    // A head keeps the stamp of the frame that opened it while its sample is recomputed, so this
    // age grows until a new slot opens.
    const double old_head_age = now - trail[before.head].time;
    if (advanced) {
        // Missed samples aren't made up: a 90 s pause opens one slot, not 1500.
        check.require(trail_head == ((before.head + 1) & trail_index_mask),
                      "at most one slot opens per frame");
        check.require(old_head_age >= sample_interval, "a slot opens only after 0.06 s");
        check.require(trail[trail_head].time == now, "a new head is stamped with now");
    } else {
        check.require(old_head_age < sample_interval, "a head 0.06 s old is replaced");
    }

    // Strictly rising stamps, all younger than 30 s but a tail that was the head at the start.
    for (int i = trail_tail; i != trail_head; i = (i + 1) & trail_index_mask) {
        const int next = (i + 1) & trail_index_mask;
        check.require(trail[next].time - trail[i].time >= sample_interval,
                      "stamps rise by at least 0.06 s along the live run");
        // The old head is exempt because the tail stops there even when a pause has made it older
        // than 30 s. In the next frame it is no longer the old head and gets no exemption.
        check.require(now - trail[i].time < trail_lifetime || i == before.head,
                      "live slots are younger than 30 s");
        check.require(now - trail[i].time >= 0.0, "live slots were opened in the past");
    }

    // A slot keeps the values of its last frame as head.
    if (advanced) {
        const int old = before.head;
        // Compared byte by byte, so even a change from 0.0 to -0.0 counts.
        check.require(std::memcmp(&trail[old], &before.head_sample, sizeof(TrailSample)) == 0,
                      "the old head keeps its sample");
        check.require(std::memcmp(ribbon_vertices[2 * old], before.head_vertices,
                                  sizeof before.head_vertices) == 0 &&
                          std::memcmp(ribbon_normals[2 * old], before.head_normals,
                                      sizeof before.head_normals) == 0,
                      "the old head keeps its vertices and normals");
    }
}

// Only the head is examined; older slots are covered by the check that they keep their last values
// as head.
void check_geometry(Checker& check) {
    const TrailSample& s = trail[trail_head];
    const double* v0 = ribbon_vertices[2 * trail_head];
    const double* v1 = ribbon_vertices[2 * trail_head + 1];
    const double* n0 = ribbon_normals[2 * trail_head];
    const double* n1 = ribbon_normals[2 * trail_head + 1];
    const double values[] = {s.position_x, s.position_y, s.position_z, s.tangent_x, s.tangent_y,
                             s.tangent_z,  s.side_x,     s.side_y,     s.side_z,    s.twist_angle,
                             s.time,       v0[0],        v0[1],        v0[2],       v1[0],
                             v1[1],        v1[2],        n0[0],        n0[1],       n0[2],
                             segment_t,    now};
    // Must cover NaN explicitly, since a NaN would make the condition guarding the side vector
    // checks false and skip them.
    for (double value : values) {
        check.require(std::isfinite(value), "every value is finite");
    }
    check.require(n0[0] == n1[0] && n0[1] == n1[1] && n0[2] == n1[2],
                  "both entries hold the same normal");

    const double tangent_squared =
        s.tangent_x * s.tangent_x + s.tangent_y * s.tangent_y + s.tangent_z * s.tangent_z;
    check.require(tangent_squared <= epsilon || std::fabs(tangent_squared - 1.0) < 1e-12,
                  "the tangent has unit length unless it is degenerate");
    const double side_squared = s.side_x * s.side_x + s.side_y * s.side_y + s.side_z * s.side_z;
    const double flat_squared = s.tangent_x * s.tangent_x + s.tangent_y * s.tangent_y;
    // Nearly along z, the side is preset to world x and isn't exactly perpendicular: for a tangent
    // of about (0.0003, 0, 1) the dot product is 0.0003, far beyond the tolerance.
    if (tangent_squared > epsilon && flat_squared > 1e-6) {
        check.require(std::fabs(side_squared - 1.0) < 1e-12, "the side vector has unit length");
        const double along =
            s.side_x * s.tangent_x + s.side_y * s.tangent_y + s.side_z * s.tangent_z;
        check.require(std::fabs(along) < 1e-12, "the side vector is perpendicular to the tangent");
        check.require(std::fabs(n0[0] * n0[0] + n0[1] * n0[1] + n0[2] * n0[2] - 1.0) < 1e-12,
                      "the normal has unit length");
    }
    // Scaled by the side's actual length so that it holds for degenerate tangents too: a zero
    // tangent with twist 1 gives a side of length cos 1, about 0.54, and a width of about 17.3.
    const double width = std::hypot(v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]);
    check.require(std::fabs(width - 32.0 * std::sqrt(side_squared)) < 1e-9,
                  "the edges are 16 side vectors either side");
    check.require(std::fabs((v0[0] + v1[0]) / 2 - s.position_x) < 1e-9 &&
                      std::fabs((v0[1] + v1[1]) / 2 - s.position_y) < 1e-9 &&
                      std::fabs((v0[2] + v1[2]) / 2 - s.position_z) < 1e-9,
                  "the edges are centred on the path");
}

TEST(Replay, StagesKeepTheirInvariantsOverALongRun) {
    // An hour before the counter wraps; the run covers more than an hour and a half.
    std::uint64_t milliseconds = counter_period - 3600000;
    start_simulation_at(static_cast<std::uint32_t>(milliseconds));

    FrameSchedule schedule;
    int segments = 0;
    int pauses = 0;
    int late_frames = 0;
    int most_live = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // Taken before the counter moves, so it holds the state the previous frame left.
        const Snapshot before = take_snapshot();
        const double previous_now = now;
        const std::uint64_t step = schedule.next_milliseconds(frame);
        milliseconds += step;
        // The cast keeps the low 32 bits, which produces the wrap: a count of 2^32 + 5 reads as 5.
        scripted_milliseconds = static_cast<std::uint32_t>(milliseconds);

        advance_simulation();

        Checker check(frame);
        check.require(now == reference_now(milliseconds), "now carries on across the wrap");
        check.require(now >= previous_now, "now never steps back");
        check_path(check, before);
        check_trail(check, before);
        check_geometry(check);
        // Every slot behind the old head is then past its lifetime, and the old head itself is old
        // enough for a new slot to open.
        if (step >= 30000) {
            check.require(trail_tail == before.head && live_slots() == 2,
                          "after a pause of 30 s only the old and the new head are live");
            ++pauses;
        }
        // Stops at the first bad frame, as later frames would start from a state already broken.
        if (!check.ok()) {
            FAIL() << check.message();
        }

        segments += random_state != before.random_state;
        late_frames += step >= 500 && step < 30000;
        most_live = std::max(most_live, live_slots());
    }

    // The run covered what it was meant to cover.
    RecordProperty("pauses", pauses);
    RecordProperty("late_frames", late_frames);
    RecordProperty("segments", segments);
    RecordProperty("most_live", most_live);
    EXPECT_GE(milliseconds, counter_period + 900000) << "the counter wrapped well before the end";
    EXPECT_GT(pauses, 10);
    // About 80 stalls from the slow phases and 340 late frames from the mixed ones are expected.
    EXPECT_GT(late_frames, 300);
    EXPECT_GT(segments, 600);
    // With steps of up to 3 ms, slots open about 60 to 62 ms apart; at 61 ms, 30 s holds some 492
    // of them.
    EXPECT_GE(most_live, 485) << "the ring reached its steady state";
}

}  // namespace

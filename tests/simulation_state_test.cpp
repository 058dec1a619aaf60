// Several ribbons in one process: each, brought into the simulation's variables for its own
// frames, runs exactly as it would alone, value for value and call for call, and a ribbon
// started after others have run starts as in a fresh process.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/frame_sequence.h"
#include "frame/several_ribbons.h"
#include "frame/simulation_state.h"
#include "frame/simulation_variables.h"
#include "glut/glut_surface.h"
#include "support/call_table.h"
#include "support/fresh_process.h"
#include "support/recording_gl.h"
#include "support/scripted_clock.h"
#include "support/xorshift_source.h"

namespace {

constexpr std::uint32_t start_milliseconds = 86400123;  // a day after boot

// Every member, bit for bit, from the list that makes them.
::testing::AssertionResult same_state(const SimulationState& a, const SimulationState& b) {
    const char* differing = nullptr;
    const auto compare = [&differing](const char* name, const auto& x, const auto& y) {
        if (differing == nullptr && std::memcmp(&x, &y, sizeof x) != 0) {
            differing = name;
        }
    };
#define VORLIN_COMPARE_VARIABLE(name) compare(#name, a.name, b.name);
#define VORLIN_COMPARE_SLOT(name, member) compare(#member, a.member, b.member);
    VORLIN_SIMULATION_VARIABLES(VORLIN_COMPARE_VARIABLE, VORLIN_COMPARE_SLOT)
#undef VORLIN_COMPARE_VARIABLE
#undef VORLIN_COMPARE_SLOT
    if (differing != nullptr) {
        return ::testing::AssertionFailure() << differing << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Each ribbon's clock: frames of 0 to 70 ms, from a generator apart from the program's.
std::vector<std::uint32_t> clock_schedule(std::uint64_t generator_seed, std::size_t frames) {
    XorshiftSource lengths(generator_seed);
    std::vector<std::uint32_t> readings;
    std::uint32_t counter = start_milliseconds;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        counter += lengths.next() % 71;
        readings.push_back(counter);
    }
    return readings;
}

// A ribbon alone, as the program runs it in a fresh process of its own (no state brought in or
// kept), for `frames` frames on the given clock; left in the simulation's variables.
void run_alone(std::uint32_t seed_offset, const std::vector<std::uint32_t>& clock) {
    reset_to_fresh_process();
    scripted_milliseconds = start_milliseconds;
    start_frames(seed_offset);
    for (const std::uint32_t reading : clock) {
        scripted_milliseconds = reading;
        draw_next_frame(glut_window_surface);
    }
}

// The big states live in static storage, as a front end keeps them.
SimulationState first_alone;
SimulationState second_alone;
SimulationState first;
SimulationState second;

class SeveralRibbons : public ::testing::Test {
  protected:
    void SetUp() override {
        recording_reset();
    }
};

TEST_F(SeveralRibbons, EachRunsValueForValueAsItWouldAlone) {
    // Long enough for the ring to fill and expire (30 s of history at 35 ms a frame) and for
    // many path segments to begin.
    constexpr std::size_t frames = 2000;
    const std::vector<std::uint32_t> first_clock = clock_schedule(11, frames);
    const std::vector<std::uint32_t> second_clock = clock_schedule(12, frames);

    run_alone(0, first_clock);
    save_simulation(&first_alone);
    run_alone(1, second_clock);
    save_simulation(&second_alone);

    // The two interleaved frame by frame, each with its own clock.
    scripted_milliseconds = start_milliseconds;
    start_frames_in(&first, 0);
    start_frames_in(&second, 1);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        scripted_milliseconds = first_clock[frame];
        draw_next_frame_of(&first, glut_window_surface);
        scripted_milliseconds = second_clock[frame];
        draw_next_frame_of(&second, glut_window_surface);
    }
    EXPECT_TRUE(same_state(first, first_alone));
    EXPECT_TRUE(same_state(second, second_alone));
    // Their own seeds: two different paths.
    EXPECT_NE(first.random_state, second.random_state);
    EXPECT_FALSE(same_state(first, second));
}

TEST_F(SeveralRibbons, EachFrameMakesTheCallsItWouldAlone) {
    constexpr std::size_t frames = 60;
    const std::vector<std::uint32_t> clock = clock_schedule(13, frames);
    std::vector<std::vector<RecordedCall>> alone;

    reset_to_fresh_process();
    scripted_milliseconds = start_milliseconds;
    start_frames(0);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        scripted_milliseconds = clock[frame];
        recording_clear_log();
        draw_next_frame(glut_window_surface);
        alone.push_back(recorded_log());
    }

    scripted_milliseconds = start_milliseconds;
    start_frames_in(&first, 0);
    start_frames_in(&second, 5);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        scripted_milliseconds = clock[frame];
        draw_next_frame_of(&second, glut_window_surface);
        recording_clear_log();
        draw_next_frame_of(&first, glut_window_surface);
        EXPECT_TRUE(recorded_log_equals(alone[frame])) << "frame " << frame;
    }
}

TEST_F(SeveralRibbons, ARibbonStartedLaterStartsAsInAFreshProcess) {
    run_alone(3, {});
    save_simulation(&first_alone);
    // Another ribbon runs for a minute, long enough for its ring to come round to its first slot
    // again, and leaves its values in every variable.
    start_frames_in(&second, 4);
    for (int frame = 0; frame < 1500; ++frame) {
        scripted_milliseconds = start_milliseconds + 40 * static_cast<std::uint32_t>(frame);
        draw_next_frame_of(&second, glut_window_surface);
    }
    scripted_milliseconds = start_milliseconds;
    start_frames_in(&first, 3);
    EXPECT_TRUE(same_state(first, first_alone));
    // The ring's first slot is never filled by a frame: it must be the zero of a fresh process,
    // not the other ribbon's.
    EXPECT_EQ(first.ribbon_vertices[0][0], 0.0);
    EXPECT_EQ(first.ribbon_vertices[1][2], 0.0);
    EXPECT_NE(second.ribbon_vertices[0][0], 0.0);
}

}  // namespace

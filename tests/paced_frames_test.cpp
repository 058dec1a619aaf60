// The paced loop against a scripted clock and window system: which surface is drawn when, and
// what the loop waits for, for one window, several monitors and outputs with frame callbacks.
#include "frame/paced_frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An event of the scripted window system: at `time`, slot `slot` becomes `state`.
struct ScriptedEvent {
    std::int64_t time;
    int slot;
    PacedSurfaceState state;
};

struct Drawn {
    int slot;
    std::int64_t time;
    bool operator==(const Drawn& other) const {
        return slot == other.slot && time == other.time;
    }
};

// The scripted world: a clock moved only by drawing and waiting, states changed by events.
std::int64_t clock_now = 0;
std::int64_t frame_cost = 0;
bool callbacks = false;  // a drawn surface awaits its callback, `callback_after` later
std::int64_t callback_after = 0;
std::size_t most_frames = 0;
std::vector<ScriptedEvent> events;
std::vector<Drawn> drawn;
std::vector<std::int64_t> waits;
PacedSurfaceState states[most_paced_surfaces];
bool stop = false;

std::int64_t scripted_now() {
    return clock_now;
}

bool scripted_events() {
    for (auto event = events.begin(); event != events.end();) {
        if (event->time <= clock_now) {
            states[event->slot] = event->state;
            event = events.erase(event);
        } else {
            ++event;
        }
    }
    return !stop && drawn.size() < most_frames;
}

PacedSurfaceState scripted_state(int slot) {
    return states[slot];
}

void scripted_draw(int slot) {
    drawn.push_back({slot, clock_now});
    clock_now += frame_cost;
    if (callbacks) {
        states[slot] = PacedSurfaceState::not_ready;
        events.push_back({clock_now + callback_after, slot, PacedSurfaceState::ready});
    }
}

void scripted_wait(std::int64_t deadline) {
    waits.push_back(deadline);
    std::int64_t next_event = -1;
    for (const ScriptedEvent& event : events) {
        if (next_event < 0 || event.time < next_event) {
            next_event = event.time;
        }
    }
    if (deadline < 0 && next_event < 0) {
        stop = true;  // nothing would ever wake it: the script is over
        return;
    }
    std::int64_t until = deadline;
    if (until < 0 || (next_event >= 0 && next_event < until)) {
        until = next_event;
    }
    if (until > clock_now) {
        clock_now = until;
    }
}

struct Script {
    int surface_count;
    bool all_ready;  // no state calls at all
    std::vector<PacedSurfaceState> initial;
    std::vector<ScriptedEvent> events;
    std::int64_t frame_cost;
    bool callbacks;
    std::int64_t callback_after;
    std::size_t frames;
};

std::vector<Drawn> run_script(const Script& script, std::int64_t delay) {
    clock_now = 0;
    frame_cost = script.frame_cost;
    callbacks = script.callbacks;
    callback_after = script.callback_after;
    most_frames = script.frames;
    events = script.events;
    drawn.clear();
    waits.clear();
    stop = false;
    for (int slot = 0; slot < most_paced_surfaces; ++slot) {
        states[slot] = slot < static_cast<int>(script.initial.size())
                           ? script.initial[static_cast<std::size_t>(slot)]
                           : PacedSurfaceState::absent;
    }
    const PacedFrameCalls calls{scripted_now,         scripted_events,
                                script.surface_count, script.all_ready ? nullptr : scripted_state,
                                scripted_draw,        scripted_wait};
    run_paced_frames(calls, delay);
    return drawn;
}

constexpr PacedSurfaceState ready = PacedSurfaceState::ready;
constexpr PacedSurfaceState absent = PacedSurfaceState::absent;
constexpr PacedSurfaceState not_ready = PacedSurfaceState::not_ready;

TEST(PacedFrames, OneWindowKeepsItsPaceAndNeverCatchesUp) {
    // Frames that take less than the delay start it apart; one that takes longer starts the
    // next at once, and the pace goes on from there without a burst.
    EXPECT_EQ(run_script({1, true, {}, {}, 5000, false, 0, 4}, 30000),
              (std::vector<Drawn>{{0, 0}, {0, 30000}, {0, 60000}, {0, 90000}}));
    EXPECT_EQ(waits, (std::vector<std::int64_t>{30000, 60000, 90000}));
    EXPECT_EQ(run_script({1, true, {}, {}, 40000, false, 0, 3}, 30000),
              (std::vector<Drawn>{{0, 0}, {0, 40000}, {0, 80000}}));
    // No delay: frame after frame, never a wait.
    EXPECT_EQ(run_script({1, true, {}, {}, 1000, false, 0, 3}, 0),
              (std::vector<Drawn>{{0, 0}, {0, 1000}, {0, 2000}}));
    EXPECT_TRUE(waits.empty());
}

TEST(PacedFrames, SeveralMonitorsDrawnInTurnEachAtItsPace) {
    EXPECT_EQ(run_script({2, true, {}, {}, 2000, false, 0, 4}, 30000),
              (std::vector<Drawn>{{0, 0}, {1, 2000}, {0, 30000}, {1, 32000}}));
    // Each monitor's next frame is due a delay after its own, so the second is not pulled
    // forward to the first's time.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{30000}));
}

TEST(PacedFrames, OutputsAreDrawnOnlyAfterTheirCallbacks) {
    // Callbacks come 50 ms after a frame: slower than the delay, so they set the pace; the wait
    // has no deadline while no output is ready.
    EXPECT_EQ(run_script({2, false, {ready, ready}, {}, 1000, true, 50000, 4}, 30000),
              (std::vector<Drawn>{{0, 0}, {1, 1000}, {0, 51000}, {1, 52000}}));
    EXPECT_EQ(waits, (std::vector<std::int64_t>{-1}));
    // Callbacks sooner than the delay: the delay sets each output's pace.
    EXPECT_EQ(run_script({2, false, {ready, ready}, {}, 1000, true, 5000, 4}, 30000),
              (std::vector<Drawn>{{0, 0}, {1, 1000}, {0, 30000}, {1, 31000}}));
}

TEST(PacedFrames, SurfacesThatComeGoAndStandStill) {
    const Script script{3,
                        false,
                        {ready, absent, not_ready},
                        {{45000, 1, ready}, {100000, 2, ready}, {61000, 0, absent}},
                        0,
                        false,
                        0,
                        8};
    // Slot 1 appears at 45 ms and is drawn at once; slot 0 goes at 61 ms; slot 2, standing
    // still from the start, moves at 100 ms, due at once and paced from there.
    EXPECT_EQ(run_script(script, 30000), (std::vector<Drawn>{{0, 0},
                                                             {0, 30000},
                                                             {1, 45000},
                                                             {0, 60000},
                                                             {1, 75000},
                                                             {2, 100000},
                                                             {1, 105000},
                                                             {2, 130000}}));
}

TEST(PacedFrames, NothingReadyWaitsForAnEventAlone) {
    EXPECT_TRUE(run_script({2, false, {not_ready, absent}, {}, 0, false, 0, 1}, 30000).empty());
    EXPECT_EQ(waits, (std::vector<std::int64_t>{-1}));
}

}  // namespace

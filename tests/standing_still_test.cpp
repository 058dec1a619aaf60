// When a live background stands still: one row per situation, the reason as the rule gives it.
#include "saver_rules/standing_still.h"

#include <gtest/gtest.h>

namespace {

struct StillCase {
    const char* name;
    // Filled by position: covered, output off, screen saver active, on battery, then the choice
    // for battery power.
    BackgroundView view;
    StillReason reason;
};

constexpr OnBattery pause = OnBattery::pause;
constexpr OnBattery keep = OnBattery::keep;

// Rows with several flags set pin which reason wins: output off together with battery gives
// output_off, and all four flags give covered. The keep choice cancels only the battery reason, so
// {true, false, false, true, keep} is still covered.
const StillCase still_cases[] = {
    {"nothing in the way", {false, false, false, false, pause}, StillReason::moving},
    {"covered", {true, false, false, false, pause}, StillReason::covered},
    {"output off", {false, true, false, false, pause}, StillReason::output_off},
    {"screen saver", {false, false, true, false, pause}, StillReason::saver_active},
    {"on battery", {false, false, false, true, pause}, StillReason::on_battery},
    {"on battery, keep moving", {false, false, false, true, keep}, StillReason::moving},
    {"keep moving on battery, but covered", {true, false, false, true, keep}, StillReason::covered},
    {"off and on battery: off first", {false, true, false, true, pause}, StillReason::output_off},
    {"everything at once: covered first", {true, true, true, true, pause}, StillReason::covered},
    {"keep moving off battery", {false, false, false, false, keep}, StillReason::moving},
};

TEST(StandingStill, ReasonForEachView) {
    for (const StillCase& entry : still_cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(standing_still_reason(entry.view), entry.reason);
        // The yes-or-no answer must agree with the reason: the battery flag alone expects true
        // with pause, but false with keep, where the reason is moving.
        EXPECT_EQ(stands_still(entry.view), entry.reason != StillReason::moving);
    }
}

struct CoverCase {
    const char* name;
    // By position: on this output, full screen, maximized, minimized.
    WindowOnOutput window;
    bool covers;
};

// Being full screen or maximized counts only on this output, and minimizing undoes it: {true,
// false, true, true} is maximized yet covers nothing.
const CoverCase cover_cases[] = {
    {"an ordinary window", {true, false, false, false}, false},
    {"full screen", {true, true, false, false}, true},
    {"maximized", {true, false, true, false}, true},
    {"full screen on another output", {false, true, false, false}, false},
    {"maximized but minimized", {true, false, true, true}, false},
    {"full screen and maximized", {true, true, true, false}, true},
    {"minimized ordinary window", {true, false, false, true}, false},
};

TEST(StandingStill, WhichWindowsCoverAnOutput) {
    for (const CoverCase& entry : cover_cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(covers_output(entry.window), entry.covers);
    }
}

}  // namespace

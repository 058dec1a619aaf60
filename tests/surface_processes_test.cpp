// The rules between the Wayland supervisor and the processes that draw each output's ribbon:
// the seeds they get as outputs come and go, and what the end of each means.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "wayland/surface_processes.h"

namespace {

// Each ribbon's seed is the clock's whole seconds at its start plus its offset (the simulation's
// seeding). Starts at the same second, an output unplugged and plugged in again at once, and a
// late output at a second that another's offset reaches: every seed of the run differs.
TEST(SurfaceProcesses, NoTwoRibbonsOfARunShareASeed) {
    // The whole second at which each ribbon starts, in the order the supervisor starts them.
    const std::vector<std::uint32_t> start_seconds = {
        1000,        1000, 1000,  // three outputs at start
        1000,                     // the second unplugged and plugged in again within the second
        1001,        1002,  // two more a moment later: 1001 + 4 would be 1000 + 5 were offsets
                            // reused
        1003,        1003, 5000,
        0xffffffffu,  // the seconds wrap with the seed
    };
    std::set<std::uint32_t> seeds;
    std::uint32_t started = 0;
    for (const std::uint32_t second : start_seconds) {
        const std::uint32_t seed = second + ribbon_seed_offset(started);
        EXPECT_TRUE(seeds.insert(seed).second) << "ribbon " << started << " repeats seed " << seed;
        ++started;
    }
    // The first is seeded as the program is.
    EXPECT_EQ(ribbon_seed_offset(0), 0u);
}

struct EndCase {
    SurfaceEnd end;
    bool asked;
    SupervisorStep step;
};

TEST(SurfaceProcesses, EachEndHasItsStep) {
    const EndCase cases[] = {
        // Asked to end (its output went, or the program ends): done with, however it ended.
        {{true, surface_status_ended}, true, SupervisorStep::carry_on},
        {{true, surface_status_failed}, true, SupervisorStep::carry_on},
        {{true, surface_status_compositor_gone}, true, SupervisorStep::carry_on},
        {{false, 9}, true, SupervisorStep::carry_on},
        // By itself: input or a signal from outside ends the program with 0; a failure at start
        // or the compositor's end with 1; an output that went away leaves the rest running.
        {{true, surface_status_ended}, false, SupervisorStep::end_all},
        {{true, surface_status_failed}, false, SupervisorStep::end_failed},
        {{true, surface_status_compositor_gone}, false, SupervisorStep::end_lost_compositor},
        {{true, surface_status_output_gone}, false, SupervisorStep::carry_on},
        // Anything else is a crash: killed by a signal, or a status the processes never use.
        {{false, 11}, false, SupervisorStep::end_crashed},
        {{false, 9}, false, SupervisorStep::end_crashed},
        {{false, 0}, false, SupervisorStep::end_crashed},
        {{true, 2}, false, SupervisorStep::end_crashed},
        {{true, 134}, false, SupervisorStep::end_crashed},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.end.exited ? "status " : "signal ") << c.end.code
                                        << (c.asked ? ", asked to end" : ""));
        EXPECT_EQ(after_surface_end(c.end, c.asked), c.step);
    }
}

}  // namespace

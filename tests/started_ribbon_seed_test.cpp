// The seeds of the Wayland program's ribbons, one per output, as outputs come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "wayland/started_ribbon_seed.h"

namespace {

// Each ribbon's seed is the clock's whole seconds at its start plus its offset (the simulation's
// seeding). Starts at the same second, an output unplugged and plugged in again at once, and a
// late output at a second that another's offset reaches: every seed of the run differs.
TEST(StartedRibbonSeed, NoTwoRibbonsOfARunShareASeed) {
    // The whole second at which each ribbon starts, in the order the program starts them.
    const std::vector<std::uint32_t> start_seconds = {
        1000, 1000, 1000,  // three outputs at start
        1000,              // the second unplugged and plugged in again within the second
        1001, 1002,        // two more a moment later: 1001 + 4 would be 1000 + 5 were offsets
                           // reused
        1003, 1003, 5000,
        0xffffffffu,  // the seconds wrap with the seed
    };
    std::set<std::uint32_t> seeds;
    std::uint32_t started = 0;
    for (const std::uint32_t second : start_seconds) {
        const std::uint32_t seed = second + started_ribbon_seed_offset(started);
        EXPECT_TRUE(seeds.insert(seed).second) << "ribbon " << started << " repeats seed " << seed;
        ++started;
    }
    // The first is seeded as the program is.
    EXPECT_EQ(started_ribbon_seed_offset(0), 0u);
}

}  // namespace

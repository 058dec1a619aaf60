// Each monitor's ribbon of the Windows screensaver: its own seed, from where the monitor is.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "windows_saver/monitor_ribbons.h"

namespace {

struct Corner {
    int left, top;
};

// Layouts as desks have them: the primary monitor always at 0,0, the others beside it, above,
// below or to its left (negative coordinates), up to the virtual screen's limits.
TEST(MonitorRibbons, EveryMonitorOfALayoutGetsItsOwnSeedAndThePrimaryTheProgramsOwn) {
    const std::vector<std::vector<Corner>> layouts = {
        {{0, 0}},
        {{0, 0}, {1920, 0}},
        {{0, 0}, {-1920, 0}},
        {{0, 0}, {0, -1080}, {0, 1080}},
        {{0, 0}, {1280, -200}, {-1024, 300}},
        // a wall of four by four 3840 x 2160 monitors, the primary at its top left
        [] {
            std::vector<Corner> wall;
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    wall.push_back({column * 3840, row * 2160});
                }
            }
            return wall;
        }(),
        // the edges of the coordinates' range
        {{0, 0},
         {-32768, 0},
         {32767, 0},
         {0, -32768},
         {0, 32767},
         {-32768, -32768},
         {1, 0},
         {0, 1},
         {-1, 0},
         {0, -1}},
    };
    for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
        std::set<std::uint32_t> offsets;
        for (const Corner& corner : layouts[layout]) {
            offsets.insert(monitor_seed_offset(corner.left, corner.top));
        }
        EXPECT_EQ(offsets.size(), layouts[layout].size()) << "layout " << layout;
    }
    EXPECT_EQ(monitor_seed_offset(0, 0), 0u);
}

TEST(MonitorRibbons, TheSeedFollowsThePlaceNotTheOrder) {
    EXPECT_EQ(monitor_seed_offset(1920, 0), monitor_seed_offset(1920, 0));
    EXPECT_EQ(monitor_seed_offset(1920, 0), 1920u);
    EXPECT_EQ(monitor_seed_offset(0, 1080), 1080u << 16);
    EXPECT_EQ(monitor_seed_offset(-1, 0), 0xFFFFu);
    EXPECT_EQ(monitor_seed_offset(-1920, -1080), 0xFBC8F880u);
}

}  // namespace

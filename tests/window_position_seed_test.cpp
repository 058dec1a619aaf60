// Each monitor's own ribbon under the daemon: savers started in the same second on the monitors
// of a layout (one X screen with several, or several screens) seed the random source so that
// every monitor's path differs from every other's; the first screen's root window keeps the
// program's seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "xscreensaver/window_position_seed.h"

namespace {

struct Monitor {
    int screen;
    int x;
    int y;
};

// The first draws of the path a saver on `monitor` starts at the clock's second `seconds`.
std::vector<int> first_draws(std::uint32_t seconds, const Monitor& monitor) {
    seed_random(seconds + window_position_seed_offset(monitor.screen, monitor.x, monitor.y));
    std::vector<int> draws;
    for (int draw = 0; draw < 8; ++draw) {
        draws.push_back(rand15());
    }
    return draws;
}

TEST(WindowPositionSeed, EveryMonitorOfALayoutDrawsItsOwnPath) {
    const std::vector<std::vector<Monitor>> layouts = {
        {{0, 0, 0}, {0, 1280, 0}},                                 // two side by side
        {{0, 0, 0}, {0, 1920, 0}, {0, 3840, 0}},                   // three in a row
        {{0, 0, 0}, {0, 0, 1080}},                                 // one above the other
        {{0, 0, 0}, {0, 1920, 0}, {0, 0, 1080}, {0, 1920, 1080}},  // a square of four
        {{0, 0, 0}, {0, 3840, 0}, {0, 3840, 2160}},                // stepped, mixed sizes
        {{0, 0, 360}, {0, 2560, 0}},                               // aligned at the bottom
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},              // four X screens
        {{0, 0, 0}, {0, 1920, 0}, {1, 0, 0}, {1, 1920, 0}},        // two screens of two
        {{0, 0, 0}, {0, 32767, 32767}},                            // the farthest corner
    };
    // Seconds of the clock at a start: early, late, and where 32 bits wrap.
    for (const std::uint32_t seconds : {0u, 86400u, 4294967295u}) {
        for (std::size_t layout = 0; layout < layouts.size(); ++layout) {
            const std::vector<Monitor>& monitors = layouts[layout];
            for (std::size_t first = 0; first < monitors.size(); ++first) {
                for (std::size_t second = first + 1; second < monitors.size(); ++second) {
                    SCOPED_TRACE(testing::Message() << "layout " << layout << ", monitors " << first
                                                    << " and " << second << ", second " << seconds);
                    EXPECT_NE(first_draws(seconds, monitors[first]),
                              first_draws(seconds, monitors[second]));
                }
            }
        }
    }
}

TEST(WindowPositionSeed, TheFirstScreensRootWindowKeepsTheProgramsSeed) {
    EXPECT_EQ(window_position_seed_offset(0, 0, 0), 0u);
    // Each further screen's root window, as before monitors counted: its number.
    EXPECT_EQ(window_position_seed_offset(1, 0, 0), 1u);
    EXPECT_EQ(window_position_seed_offset(3, 0, 0), 3u);
}

}  // namespace

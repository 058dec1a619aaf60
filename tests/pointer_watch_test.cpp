// When a move of the pointer ends a full-screen saver (the Windows saver's window, the Wayland
// saver's overlay).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "saver_rules/pointer_watch.h"

namespace {

// From the first position seen, which never ends it, the limit holds along each axis and
// either way; and it is the first position that counts, not the last move's.
TEST(PointerWatch, EndsOnlyBeyondTheLimitFromTheFirstPosition) {
    struct Move {
        int x, y;
        bool ends;
    };
    const std::vector<std::vector<Move>> runs = {
        {{640, 512, false}, {640, 512, false}, {643, 512, false}, {650, 512, true}},
        {{640, 512, false}, {645, 512, false}, {646, 512, true}},
        {{640, 512, false}, {635, 512, false}, {634, 512, true}},
        {{640, 512, false}, {640, 517, false}, {640, 518, true}},
        {{640, 512, false}, {640, 507, false}, {640, 506, true}},
        {{640, 512, false}, {645, 517, false}, {635, 507, false}},  // corners of the box
        // small steps add up: 3 px, then 3 px more, is 6 px from the first position
        {{100, 100, false}, {103, 100, false}, {106, 100, true}},
        // back and forth within the limit never ends it
        {{0, 0, false}, {5, 0, false}, {-5, 0, false}, {0, 5, false}, {0, -5, false}},
        // the first move may be anywhere, even at a large distance from the window's corner
        {{-1920, 0, false}, {-1916, 3, false}, {-1926, 0, true}},
    };
    for (std::size_t run = 0; run < runs.size(); ++run) {
        PointerWatch watch{};
        for (std::size_t step = 0; step < runs[run].size(); ++step) {
            const Move& move = runs[run][step];
            EXPECT_EQ(pointer_moved_away(watch, move.x, move.y), move.ends)
                << "run " << run << ", move " << step << " to " << move.x << "," << move.y;
        }
    }
}

}  // namespace

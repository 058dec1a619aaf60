// After start-up the program allocates nothing: frames of the real stages (the graphics calls go
// to the recording layer), with every heap allocation counted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "glut/callbacks.h"
#include "path/path_segments.h"
#include "support/allocation_counter.h"
#include "support/live_slots.h"
#include "support/scripted_clock.h"
#include "support/simulation_start.h"
#include "trail/trail_ring.h"

namespace {

TEST(Allocation, TheCounterSeesMallocAndNew) {
    start_counting_allocations();
    void* volatile pointer = std::malloc(16);
    int* volatile number = new int(3);
    const long allocations = stop_counting_allocations();
    std::free(pointer);
    delete number;
    EXPECT_EQ(allocations, 2);
}

TEST(Allocation, TenThousandFramesAllocateNothing) {
    start_simulation_at(1000000);

    start_counting_allocations();
    for (int frame = 0; frame < 10000; ++frame) {
        scripted_milliseconds += 16 + static_cast<std::uint32_t>(frame % 7);
        if (frame == 5000) {
            scripted_milliseconds += 45000;  // a long pause: the whole ring expires
        }
        draw_frame();
    }
    EXPECT_EQ(stop_counting_allocations(), 0);
    // The frames really ran: the ring filled and emptied and refilled.
    EXPECT_GT(live_slots(), 301);
}

}  // namespace

/*
 * Zeroes the clock's saved reading, the ring and the ribbon arrays, so that nothing from an
 * earlier run is left.
 */
#include "support/simulation_start.h"

#include <cstring>

#include "core/clock.h"
#include "frame/simulation.h"
#include "support/scripted_clock.h"
#include "trail/trail_ring.h"

void start_simulation_at(std::uint32_t counter_milliseconds) {
    last_counter_reading = 0;
    counter_wraps = 0;
    std::memset(trail, 0, sizeof trail);
    std::memset(ribbon_vertices, 0, sizeof ribbon_vertices);
    std::memset(ribbon_normals, 0, sizeof ribbon_normals);

    // Set before start-up, so that start-up reads this value.
    scripted_milliseconds = counter_milliseconds;
    start_simulation();
}

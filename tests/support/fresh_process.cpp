/*
 * Overwrites the clock, random, path and trail globals with their start-up values, so that a test
 * does not depend on what ran earlier in the same process.
 */
#include "support/fresh_process.h"

#include <cstring>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "path/path_segments.h"
#include "trail/trail_ring.h"

void reset_to_fresh_process() {
    now = 0.0;
    last_counter_reading = 0;
    counter_wraps = 0;
    // The one value here that is not zero or null.
    random_state = 1;
    pi = 0.0;
    epsilon = 0.0;
    x_channel = y_channel = z_channel = twist_channel = PathChannel{};
    segment_start = segment_end = segment_t = 0.0;
    std::memset(trail, 0, sizeof trail);
    std::memset(ribbon_vertices, 0, sizeof ribbon_vertices);
    std::memset(ribbon_normals, 0, sizeof ribbon_normals);
    trail_tail = trail_head = 0;
    current_sample = nullptr;
}

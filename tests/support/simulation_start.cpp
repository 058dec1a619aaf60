#include "support/simulation_start.h"

#include <cmath>
#include <cstring>

#include "app/clock.h"
#include "app/constants.h"
#include "app/random.h"
#include "path/path_segments.h"
#include "support/scripted_clock.h"
#include "trail/trail_ring.h"

void start_simulation(std::uint32_t counter_milliseconds) {
    pi = std::atan2(0.0, -1.0);
    epsilon = 1e-6;
    last_counter_reading = 0;
    counter_wraps = 0;
    std::memset(trail, 0, sizeof trail);
    std::memset(ribbon_vertices, 0, sizeof ribbon_vertices);
    std::memset(ribbon_normals, 0, sizeof ribbon_normals);

    scripted_milliseconds = counter_milliseconds;
    update_now();
    seed_random(static_cast<std::uint32_t>(static_cast<std::int64_t>(now)));
    init_trail();
    init_path();
}

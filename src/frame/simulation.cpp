#include "frame/simulation.h"

#include <cstdint>

#include "core/clock.h"
#include "core/constants.h"
#include "core/random.h"
#include "path/path_segments.h"
#include "trail/sample_geometry.h"
#include "trail/trail_ring.h"

void start_simulation(std::uint32_t seed_offset) {
    set_constants();
    update_now();
    // Truncated toward zero: the whole seconds of the clock reading. The offset wraps modulo
    // 2^32 with the seed.
    seed_random(static_cast<std::uint32_t>(static_cast<std::int64_t>(now)) + seed_offset);
    // Both take the `now` just read; they touch disjoint state.
    init_trail();
    init_path();
}

void advance_simulation() {
    update_now();  // every later stage sees this one value of `now`
    advance_path();
    update_trail();
    compute_sample();
}

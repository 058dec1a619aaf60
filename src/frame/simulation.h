#pragma once

#include <cstdint>

// The simulation apart from the window: no toolkit or graphics call. A front end runs these
// through frame_sequence.h; tests and benchmarks that need the stages alone call them here.

// Fixes pi and epsilon, reads the clock into `now`, seeds the random source from its whole
// seconds plus `seed_offset` and puts the trail ring and the path into their first state. The
// program's offset is 0; a front end that runs several copies at the same second (a saver on each
// screen) gives each its own, so each draws its own path.
void start_simulation(std::uint32_t seed_offset = 0);

// A frame's simulation stages, once each and in this order: the clock, the path, the trail ring
// and the newest sample. Drawing follows.
void advance_simulation();

#pragma once

#include <cstdint>

// The program's start-up without the window, from a clean slate: the two constants, a clock
// that has seen no earlier reading, an empty ring, then the program's own simulation start-up
// with the counter at the given value.
void start_simulation_at(std::uint32_t counter_milliseconds);

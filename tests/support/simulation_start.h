#pragma once

#include <cstdint>

// The program's start-up without the window: the two constants, a clock that has seen no
// earlier reading, an empty ring, then the start-up clock reading at the given counter value,
// the seed from its whole seconds, and the first ring and path state.
void start_simulation(std::uint32_t counter_milliseconds);

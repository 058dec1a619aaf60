#pragma once

#include <cstdint>

// The background and the screensaver draw a ribbon on every output, each its own, in one
// process; outputs that come and go add and drop one. The seed of each, as a pure function.

// The seed offset of the ribbon that starts after `started_before` others in the run: the count
// itself. Each ribbon is seeded from the clock's whole seconds at its start plus this offset; a
// later ribbon starts at the same second or later and has a greater offset, so no two ribbons of
// one run share a seed, however outputs come and go (an output unplugged and plugged in again
// within a second gets a new ribbon too). The first output's ribbon is seeded as the program's.
std::uint32_t started_ribbon_seed_offset(std::uint32_t started_before);

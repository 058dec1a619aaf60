/*
 * Passes the count of earlier starts through unchanged, as a seed offset.
 */
#include "wayland/started_ribbon_seed.h"

#include <cstdint>

std::uint32_t started_ribbon_seed_offset(std::uint32_t started_before) {
    return started_before;
}

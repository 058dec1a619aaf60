/*
 * Offsets each ribbon's seed by how many started before it.
 */
#include "wayland/ribbon_seeds.h"

#include <cstdint>

// The first gets 0, the third 2.
std::uint32_t ribbon_seed_offset(std::uint32_t started_before) {
    return started_before;
}

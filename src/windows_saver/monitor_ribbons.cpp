/*
 * Packs a monitor's corner into one number: left -1920, top 0 gives 0xF880.
 */
#include "windows_saver/monitor_ribbons.h"

#include <cstdint>

std::uint32_t monitor_seed_offset(int left, int top) {
    const auto low_bits = [](int coordinate) {
        return static_cast<std::uint32_t>(coordinate) & 0xFFFFu;
    };
    return low_bits(left) | (low_bits(top) << 16);
}

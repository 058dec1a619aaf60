#include "xscreensaver/window_position_seed.h"

#include <cstdint>

std::uint32_t window_position_seed_offset(int screen, int x, int y) {
    // Unsigned throughout, so a position left of or above the screen wraps instead of
    // overflowing.
    return static_cast<std::uint32_t>(x) + 65536u * static_cast<std::uint32_t>(y) +
           static_cast<std::uint32_t>(screen);
}

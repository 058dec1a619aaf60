/*
 * Turns a microsecond deadline into a millisecond sleep capped at INT32_MAX: 1 microsecond left
 * gives (1 + 999) / 1000 = 1.
 */
#include "windows_saver/frame_pacing.h"

#include <cstdint>

std::uint32_t milliseconds_until(std::int64_t deadline, std::int64_t now) {
    if (deadline <= now) {
        return 0;
    }
    const std::int64_t wait = (deadline - now + 999) / 1000;
    return wait > INT32_MAX ? static_cast<std::uint32_t>(INT32_MAX)
                            : static_cast<std::uint32_t>(wait);
}

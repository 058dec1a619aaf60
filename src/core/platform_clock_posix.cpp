/*
 * The sum is made in 64 bits and then cut to its low 32, so 4294967295 is followed by 0.
 */
#include "core/platform_clock.h"

#include <time.h>

std::uint32_t platform_milliseconds() {
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    const auto milliseconds = static_cast<std::uint64_t>(moment.tv_sec) * 1000u +
                              static_cast<std::uint64_t>(moment.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(milliseconds);
}

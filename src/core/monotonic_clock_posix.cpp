/*
 * Joins seconds and nanoseconds into one 64-bit count, dropping fractions of a microsecond.
 */
#include "core/monotonic_clock.h"

#include <time.h>

std::int64_t monotonic_microseconds() {
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    return static_cast<std::int64_t>(moment.tv_sec) * 1000000 + moment.tv_nsec / 1000;
}

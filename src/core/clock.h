#pragma once

#include <cstdint>

// One reading of the millisecond counter, split into whole seconds and the rest.
struct ClockReading {
    std::int32_t seconds;
    std::int32_t microseconds;  // 0 to 999000, always a multiple of 1000
};

// Seconds since the counter's origin, in millisecond steps. Every stage of a frame sees the
// value read at the frame's start.
extern double now;

// The 32-bit counter wraps every 49.7 days. A reading below the previous one means it did, so
// the wraps are counted and the counter is carried on in 64 bits; `now` never steps back.
extern std::uint32_t last_counter_reading;
extern std::uint32_t counter_wraps;

// Fills the reading; `reserved` is not read. Always returns 0. Both stay, unused, so the reading
// keeps the shape of the system clock calls it stands in for.
int read_clock(ClockReading* reading, void* reserved);

// Reads the clock into `now`.
void update_now();

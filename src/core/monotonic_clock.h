#pragma once

#include <cstdint>

// The system's monotonic clock in microseconds, from an arbitrary origin: what the front ends
// pace their frames and measure their frame rate by. It never steps back and does not wrap in
// the life of a process. The simulation's own time is the millisecond counter's, never this.
std::int64_t monotonic_microseconds();

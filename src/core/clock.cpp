#include "core/clock.h"

#include "core/platform_clock.h"

double now;
std::uint32_t last_counter_reading;
std::uint32_t counter_wraps;

int read_clock(ClockReading* reading, void* /*reserved*/) {
    const std::uint32_t counter = platform_milliseconds();
    if (counter < last_counter_reading) {
        ++counter_wraps;
    }
    last_counter_reading = counter;

    // Until the first wrap this is the 32-bit counter itself.
    const std::uint64_t milliseconds = (static_cast<std::uint64_t>(counter_wraps) << 32) + counter;
    reading->seconds = static_cast<std::int32_t>(milliseconds / 1000u);
    reading->microseconds = static_cast<std::int32_t>((milliseconds % 1000u) * 1000u);
    return 0;
}

void update_now() {
    ClockReading reading{};
    read_clock(&reading, nullptr);
    // Microseconds scaled first, then the whole seconds added: not milliseconds / 1000.
    now = static_cast<double>(reading.microseconds) * 1e-6 + static_cast<double>(reading.seconds);
}

#include "core/monotonic_clock.h"

#include <windows.h>

namespace {

// Fixed at boot; read once.
LARGE_INTEGER counter_frequency{};

}  // namespace

std::int64_t monotonic_microseconds() {
    if (counter_frequency.QuadPart == 0) {
        QueryPerformanceFrequency(&counter_frequency);
    }
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so the product cannot overflow.
    const std::int64_t frequency = counter_frequency.QuadPart;
    return count.QuadPart / frequency * 1000000 + count.QuadPart % frequency * 1000000 / frequency;
}

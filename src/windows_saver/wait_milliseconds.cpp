#include "windows_saver/wait_milliseconds.h"

#include <cstdint>

std::uint32_t milliseconds_until(std::int64_t deadline, std::int64_t now) {
    if (deadline <= now) {
        return 0;
    }
    // In unsigned arithmetic the difference of any two 64-bit times is exact, where the signed
    // one (and a rounding addend on top of it) could overflow.
    const std::uint64_t wait =
        static_cast<std::uint64_t>(deadline) - static_cast<std::uint64_t>(now);
    const std::uint64_t milliseconds = wait / 1000u + (wait % 1000u != 0 ? 1u : 0u);
    constexpr std::uint64_t longest = INT32_MAX;
    return static_cast<std::uint32_t>(milliseconds < longest ? milliseconds : longest);
}

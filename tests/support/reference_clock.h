#pragma once

#include <cstdint>

// `now` for a counter that has run this many milliseconds, worked out apart from the clock: the
// milliseconds within the second as microseconds, scaled, and the whole seconds added after. Past
// 2^32 milliseconds it goes on as the clock does across the counter's wrap.
inline double reference_now(std::uint64_t milliseconds) {
    return static_cast<double>((milliseconds % 1000) * 1000) * 1e-6 +
           static_cast<double>(milliseconds / 1000);
}

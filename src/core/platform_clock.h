#pragma once

#include <cstdint>

// The platform's millisecond counter, truncated to 32 bits. Its origin is the system's (boot on
// Linux and Windows), never the program's own start: the seed comes from its whole seconds.
std::uint32_t platform_milliseconds();

#pragma once

#include <cstdint>

// The counter value the next clock reading returns.
extern std::uint32_t scripted_milliseconds;

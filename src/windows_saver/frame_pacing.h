#pragma once

#include <cstdint>

// The sleep to the next frame, whose deadline core/frame_deadline.h works out. Times are in
// microseconds.

// The whole milliseconds to sleep from `now` until `deadline`, rounded up so that the sleep does
// not wake early; 0 when it is due.
std::uint32_t milliseconds_until(std::int64_t deadline, std::int64_t now);

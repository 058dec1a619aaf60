#pragma once

#include <cstdint>

// The sleep to the next frame, whose deadline frame/frame_deadline.h works out. Times are in
// microseconds of the monotonic clock.

// The whole milliseconds to sleep from `now` until `deadline`, rounded up so that the sleep does
// not wake early, and at most INT32_MAX; 0 when it is due. Any two times are taken, however far
// apart.
std::uint32_t milliseconds_until(std::int64_t deadline, std::int64_t now);

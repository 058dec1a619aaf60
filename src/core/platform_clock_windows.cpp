#include "core/platform_clock.h"

// windows.h first, in a block of its own so the include sorter keeps it there: mmsystem.h
// needs its types.
#include <windows.h>

#include <mmsystem.h>

std::uint32_t platform_milliseconds() {
    return static_cast<std::uint32_t>(timeGetTime());
}

/*
 * Defines the platform's millisecond counter as a variable that tests set.
 */
#include "support/scripted_clock.h"

#include "core/platform_clock.h"

std::uint32_t scripted_milliseconds;

std::uint32_t platform_milliseconds() {
    return scripted_milliseconds;
}

// The Windows millisecond counter itself, as the program reads it: milliseconds, from the
// system's start. (The carrying over the 32-bit wrap is the clock's own arithmetic, which the
// clock tests run on Windows too.)
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "core/platform_clock.h"

namespace {

TEST(WindowsCounter, CountsMilliseconds) {
    const std::uint32_t before = platform_milliseconds();
    Sleep(300);
    const std::uint32_t elapsed = platform_milliseconds() - before;  // unsigned: across a wrap too
    EXPECT_GE(elapsed, 250u);
    EXPECT_LE(elapsed, 3000u);  // a busy machine may oversleep, never by a factor of ten
}

TEST(WindowsCounter, CountsFromTheSystemsStart) {
    // GetTickCount also counts milliseconds since the system started; the two agree to within
    // the tick of the coarser one, whatever the program's own start.
    const std::uint32_t counter = platform_milliseconds();
    const std::uint32_t ticks = GetTickCount();
    const std::uint32_t apart =
        counter - ticks < ticks - counter ? counter - ticks : ticks - counter;
    EXPECT_LE(apart, 100u) << "counter " << counter << ", GetTickCount " << ticks;
}

}  // namespace

// The whole milliseconds the Windows screensaver sleeps to its next frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "windows_saver/wait_milliseconds.h"

namespace {

TEST(WaitMilliseconds, SleepsWholeMillisecondsWithoutWakingEarly) {
    EXPECT_EQ(milliseconds_until(1000, 1000), 0u);
    EXPECT_EQ(milliseconds_until(1000, 5000), 0u);
    EXPECT_EQ(milliseconds_until(31000, 1000), 30u);
    EXPECT_EQ(milliseconds_until(31000, 1001), 30u);  // 29.999 ms: rounded up
    EXPECT_EQ(milliseconds_until(1001, 1000), 1u);
}

// Times far apart: the wait is capped at the longest the system's wait takes, and its
// arithmetic must not overflow on the way (a rounding addend on top of the difference did, for
// the largest deadline).
TEST(WaitMilliseconds, TimesFarApartWaitTheLongestAndNeverOverflow) {
    constexpr auto longest = static_cast<std::uint32_t>(INT32_MAX);
    struct Case {
        std::int64_t deadline, now;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {INT64_MAX, 0, longest},
        {INT64_MAX, -1, longest},
        {INT64_MAX, INT64_MIN, longest},
        {INT64_MAX - 1, INT64_MAX - 1001, 1},
        {INT64_MAX, INT64_MAX - 1001, 2},
        {INT64_MAX, INT64_MAX - 1, 1},
        {0, INT64_MIN, longest},
        {INT64_MIN + 1000, INT64_MIN, 1},
        // The cap itself, and a microsecond either side of it.
        {static_cast<std::int64_t>(INT32_MAX) * 1000, 0, longest},
        {static_cast<std::int64_t>(INT32_MAX) * 1000 - 1000, 0, longest - 1},
        {static_cast<std::int64_t>(INT32_MAX) * 1000 - 1001, 0, longest - 1},
        {static_cast<std::int64_t>(INT32_MAX) * 1000 + 1, 0, longest},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(milliseconds_until(row.deadline, row.now), row.expected)
            << "deadline " << row.deadline << ", now " << row.now;
    }
}

}  // namespace

/*
 * Checks how the millisecond counter becomes seconds, microseconds and the double `now`. Each test
 * scripts `scripted_milliseconds`, then calls `read_clock` or `update_now` and compares the
 * result. Wrap detection keeps state between calls, so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/clock.h"
#include "support/scripted_clock.h"

namespace {

class ClockTest : public ::testing::Test {
  protected:
    // The last reading and the wrap count are globals: left over from another test, a high reading
    // would make a lower scripted one look like a wrap.
    void SetUp() override {
        last_counter_reading = 0;
        counter_wraps = 0;
        now = 0;
    }
};

struct CounterCase {
    std::uint32_t milliseconds;
    std::int32_t seconds;
    std::int32_t microseconds;
    double now;
};

TEST_F(ClockTest, SplitsTheCounterAndFormsNowExactly) {
    // Rising order matters, since the loop keeps the clock's state: a smaller reading after a
    // larger one would count as a wrap.
    const CounterCase cases[] = {
        {0, 0, 0, 0.0},
        {999, 0, 999000, 0.999},
        {1000, 1, 0, 1.0},
        {123456789, 123456, 789000, 123456.789},
        {4294967295u, 4294967, 295000, 4294967.295},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        scripted_milliseconds = c.milliseconds;
        // Starts at -1 so that a call that stores nothing fails even the all-zero case.
        ClockReading reading{-1, -1};
        EXPECT_EQ(read_clock(&reading, nullptr), 0);
        EXPECT_EQ(reading.seconds, c.seconds);
        EXPECT_EQ(reading.microseconds, c.microseconds);

        update_now();
        EXPECT_EQ(now, c.now);  // bit for bit
    }
}

TEST_F(ClockTest, NowScalesTheMicrosecondsRatherThanDividingMilliseconds) {
    // 7000 * 1e-6 is one step below 0.007 = 7 / 1000.0; the microsecond form is the one used.
    scripted_milliseconds = 7;
    update_now();
    EXPECT_EQ(now, 0.006999999999999999);
    EXPECT_NE(now, 7 / 1000.0);

    scripted_milliseconds = 1007;
    update_now();
    EXPECT_EQ(now, 0.006999999999999999 + 1.0);
}

TEST_F(ClockTest, MicrosecondsAreWholeMillisecondsUnderOneSecond) {
    for (std::uint32_t ms = 0; ms < 3000; ms += 7) {
        scripted_milliseconds = ms;
        ClockReading reading{};
        read_clock(&reading, nullptr);
        ASSERT_EQ(reading.microseconds % 1000, 0);
        ASSERT_LT(reading.microseconds, 1000000);
    }
}

TEST_F(ClockTest, SeedIsTheWholeSecondsOfTheReading) {
    scripted_milliseconds = 4294967295u;
    update_now();
    EXPECT_EQ(static_cast<std::uint32_t>(static_cast<std::int64_t>(now)), 4294967u);
}

TEST_F(ClockTest, NowKeepsRisingAcrossTheCounterWrap) {
    // Run up to the wrap in uneven steps, across it, and on: `now` rises by the true elapsed time.
    std::uint64_t true_milliseconds = 4294967295ull - 2500;
    scripted_milliseconds = static_cast<std::uint32_t>(true_milliseconds);
    update_now();
    double previous = now;
    const double start = now;
    // The first six steps add up to 2500 and land on 4294967295, the counter's last value; the
    // seventh takes it to 0.
    const std::uint32_t steps[] = {1, 16, 999, 1000, 483, 1, 1, 17, 3000, 60000};
    for (int round = 0; round < 3; ++round) {
        for (std::uint32_t step : steps) {
            true_milliseconds += step;
            scripted_milliseconds = static_cast<std::uint32_t>(true_milliseconds);
            update_now();
            ASSERT_GT(now, previous);
            // Near 4294967 adjacent doubles are about 9.3e-10 apart, so the difference is only
            // good to about one such step.
            EXPECT_NEAR(now - previous, step / 1000.0, 1e-9);
            previous = now;
        }
    }
    EXPECT_EQ(counter_wraps, 1u);
    const auto elapsed = static_cast<double>(true_milliseconds - (4294967295ull - 2500));
    EXPECT_NEAR(now - start, elapsed / 1000.0, 1e-9);
    // The extended counter is split as the 32-bit one is: exact whole seconds.
    ClockReading reading{};
    read_clock(&reading, nullptr);
    // The three rounds add 196554 ms, giving 4295161349: 4295161 s and 349000 microseconds. The
    // bare 32-bit counter would give 194 s.
    EXPECT_EQ(reading.seconds, static_cast<std::int32_t>(true_milliseconds / 1000));
    EXPECT_EQ(reading.microseconds, static_cast<std::int32_t>(true_milliseconds % 1000 * 1000));
}

// Counting an equal reading as a wrap would put `now` near 4294972.3.
TEST_F(ClockTest, ARepeatedReadingIsNotAWrap) {
    scripted_milliseconds = 5000;
    update_now();
    update_now();
    EXPECT_EQ(counter_wraps, 0u);
    EXPECT_EQ(now, 5.0);
}

}  // namespace

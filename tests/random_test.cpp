/*
 * Pins the random generator to exact values: its draws, its 32-bit state, and the scaling of a
 * draw to a range around zero. The generator keeps its state in one global, so each test seeds it
 * before drawing. The last two tests check the reference sequence and the seed-finding helpers,
 * which the scaling test already relies on.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/random.h"
#include "support/reference_random.h"

namespace {

TEST(RandomSource, KnownSequences) {
    seed_random(1);
    EXPECT_EQ(rand15(), 41);
    EXPECT_EQ(rand15(), 18467);
    EXPECT_EQ(rand15(), 6334);

    seed_random(0);
    EXPECT_EQ(rand15(), 38);
    // From seed 0 the product vanishes and only the increment is left; 2531011 / 65536, rounded
    // down, is the 38 drawn above.
    EXPECT_EQ(random_state, 2531011u);
}

TEST(RandomSource, StateWrapsModulo2To32) {
    // All ones acts as -1 modulo 2^32, so the product is -214013.
    seed_random(0xFFFFFFFFu);
    rand15();
    EXPECT_EQ(random_state, 2316998u);  // 2531011 - 214013
}

TEST(RandomSource, SameSeedSameSequence) {
    int first[16];
    seed_random(4294967u);
    for (int& value : first) {
        value = rand15();
    }
    seed_random(4294967u);
    for (int value : first) {
        EXPECT_EQ(rand15(), value);
    }
}

TEST(RandomSource, ValuesReachBothEndsOfFifteenBitsAndNoFurther) {
    seed_random(12345);
    // Each starts at the opposite end, so the draws themselves must reach 0 and 32767.
    int smallest = 32767;
    int largest = 0;
    for (int i = 0; i < 200000; ++i) {
        const int value = rand15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
    }
    EXPECT_EQ(smallest, 0);
    EXPECT_EQ(largest, 32767);
}

TEST(RandomCentered, EndsAndMiddleOfTheRange) {
    struct Case {
        int drawn;
        double x;
        double expected;
    };
    // Draw 16384 is the zero point: 32767 gives 16383 / 16384 of x, hence 127.9921875 for 128.
    const Case cases[] = {
        {0, 128.0, -128.0},
        {16384, 128.0, 0.0},
        {32767, 128.0, 127.9921875},
        {0, 51.2, -51.2},
        {32767, 51.2, (16383.0 * 51.2) * (1.0 / 16384)},
        {16384, -3.0, 0.0},
        {16384, 1e300, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        seed_random(seed_for_draw(0, c.drawn));
        EXPECT_EQ(random_centered(c.x), c.expected);
    }
}

TEST(RandomCentered, StaysWithinMinusXUpToButNotIncludingX) {
    seed_random(7);
    for (int i = 0; i < 100000; ++i) {
        const double value = random_centered(3.5);
        ASSERT_GE(value, -3.5);
        ASSERT_LT(value, 3.5);
    }
}

// The other tests predict draws with the reference sequence: it must follow the generator.
TEST(ReferenceRandom, FollowsTheGenerator) {
    for (std::uint32_t seed : {0u, 1u, 1234u, 4294967u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        seed_random(seed);
        ReferenceRandom reference(seed);
        for (int draw = 0; draw < 1000; ++draw) {
            ASSERT_EQ(rand15(), reference.draw()) << "draw " << draw;
            // A draw shows only 15 bits, so the whole state is compared too.
            ASSERT_EQ(random_state, reference.state()) << "draw " << draw;
        }
    }
    EXPECT_EQ(ReferenceRandom(1).skip(2).draw(), 6334);
}

TEST(ReferenceRandom, ChosenSeedsGiveTheDrawsAskedFor) {
    seed_random(seed_for_draw(4, 12345));
    for (int i = 0; i < 4; ++i) {
        rand15();
    }
    EXPECT_EQ(rand15(), 12345);

    // Seven draws are discarded, then the next two must match in order.
    seed_random(seed_for_two_draws(7, 16384, 9));
    for (int i = 0; i < 7; ++i) {
        rand15();
    }
    EXPECT_EQ(rand15(), 16384);
    EXPECT_EQ(rand15(), 9);
}

}  // namespace

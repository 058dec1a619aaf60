/*
 * Steps a linear congruential generator modulo 2^32 forwards to predict draws, and backwards to
 * find a seed that yields wanted draws. The arithmetic is in 64 bits with explicit remainders.
 */
#include "support/reference_random.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t multiplier = 214013;
constexpr std::uint64_t increment = 2531011;
constexpr std::uint64_t modulus = std::uint64_t{1} << 32;

constexpr std::uint64_t inverse_of_multiplier() {
    // Newton's iteration for the inverse modulo 2^32; five rounds double 1 correct bit to 32.
    std::uint64_t inverse = multiplier;
    for (int round = 0; round < 5; ++round) {
        // Adding the modulus before subtracting keeps the unsigned difference positive, and both
        // factors stay below 2^32, so the product fits 64 bits.
        inverse = inverse * ((2 + modulus - multiplier * inverse % modulus) % modulus) % modulus;
    }
    return inverse;
}
static_assert(multiplier * inverse_of_multiplier() % modulus == 1);

std::uint32_t step_forward(std::uint32_t state) {
    return static_cast<std::uint32_t>((state * multiplier + increment) % modulus);
}

std::uint32_t step_back(std::uint32_t state, int steps) {
    std::uint64_t value = state;
    for (int i = 0; i < steps; ++i) {
        value = (value + modulus - increment) % modulus * inverse_of_multiplier() % modulus;
    }
    return static_cast<std::uint32_t>(value);
}

int output_of(std::uint32_t state) {
    // Keeps bits 16 to 30, a value from 0 to 32767. From state 1 the next state is 2745024, which
    // gives 41.
    return static_cast<int>(state / 65536 % 32768);
}

}  // namespace

int ReferenceRandom::draw() {
    state_ = step_forward(state_);
    return output_of(state_);
}

ReferenceRandom& ReferenceRandom::skip(int draws) {
    for (int i = 0; i < draws; ++i) {
        draw();
    }
    return *this;
}

std::uint32_t seed_for_draw(int draws_before, int value) {
    // The extra step back is there because draw advances the state before reading it. Value must
    // lie in 0 to 32767.
    return step_back(static_cast<std::uint32_t>(value) * 65536, draws_before + 1);
}

std::uint32_t seed_for_two_draws(int draws_before, int first, int second) {
    // The first draw's state has 17 free bits: the 16 below the draw and the one above it.
    for (std::uint32_t free_bits = 0; free_bits < (1u << 17); ++free_bits) {
        // Bit 16 of free_bits becomes the state's top bit, which output_of ignores, so every
        // candidate still yields first.
        const std::uint32_t state = static_cast<std::uint32_t>(first) * 65536 +
                                    (free_bits >> 16) * 0x80000000u + (free_bits & 0xFFFFu);
        if (output_of(step_forward(state)) == second) {
            return step_back(state, draws_before + 1);
        }
    }
    ADD_FAILURE() << "no state gives the draws " << first << ", " << second;
    return 0;
}

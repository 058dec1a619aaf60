#pragma once

#include <cstdint>

// The random source's sequence worked out apart from the program, for tests that predict its
// draws: the same recurrence, state * 214013 + 2531011 modulo 2^32, done in 64 bits with the
// modulus taken by hand, and a draw read as bits 16 to 30 of the new state.
class ReferenceRandom {
  public:
    explicit ReferenceRandom(std::uint32_t seed) : state_(seed) {}

    // The next draw, 0 to 32767.
    int draw();
    // Moves on by this many draws.
    ReferenceRandom& skip(int draws);
    std::uint32_t state() const {
        return state_;
    }

  private:
    std::uint32_t state_;
};

// A seed after which `draws_before` draws come first and the next one gives `value`: the
// recurrence run backwards from a state that gives it.
std::uint32_t seed_for_draw(int draws_before, int value);

// The same for two consecutive chosen draws.
std::uint32_t seed_for_two_draws(int draws_before, int first, int second);

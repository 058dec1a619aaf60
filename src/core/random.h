#pragma once

#include <cstdint>

// The program's one pseudo-random source: a 32-bit linear congruential state giving 15-bit
// values. Start-up seeds it once from the clock's whole seconds.
extern std::uint32_t random_state;

void seed_random(std::uint32_t seed);

// The next value, 0 to 32767.
int rand15();

// A draw in [-x, x) in steps of x / 16384, for x > 0.
double random_centered(double x);

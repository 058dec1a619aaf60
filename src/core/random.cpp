#include "core/random.h"

std::uint32_t random_state = 1;

void seed_random(std::uint32_t seed) {
    random_state = seed;
}

int rand15() {
    random_state = random_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<int>((random_state >> 16) & 0x7FFFu);
}

double random_centered(double x) {
    // rand15 already gives 15 bits; the mask is kept so each draw reads the same everywhere.
    const int r = rand15() & 0x7FFF;
    const int centred = r - 16384;
    return (static_cast<double>(centred) * x) * (1.0 / 16384);
}

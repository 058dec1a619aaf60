#pragma once

#include <cstdint>

// A small xorshift generator for the lengths of scripted frames: a sequence of its own, so that
// choosing a frame's length never touches the program's random source.
class XorshiftSource {
  public:
    explicit XorshiftSource(std::uint64_t seed) : state_(seed) {}

    // The next value: the upper half of the 64-bit state.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 32);
    }

  private:
    std::uint64_t state_;
};

#pragma once

#include <cstddef>
#include <cstdint>

// How the paced front ends read their command lines, all alike: options take one dash or two,
// and a value as the next argument or after "=". Pure computation, for their unit tests.

// An option as written: its name without the dashes, and the value after "=" if there is one.
struct OptionWord {
    const char* name;
    std::size_t length;
    const char* value;  // nullptr without "="
};

// "-name", "--name", "-name=value" or "--name=value"; false for anything else, which is no
// option.
bool read_option_word(const char* argument, OptionWord* word);

bool is_named(const OptionWord& word, const char* name);

// Digits only, at least one, in the given base (up to 16), no greater than `largest`; checked at
// every digit, so a long run of digits cannot wrap around.
bool parse_unsigned(const char* digits, unsigned base, std::uint64_t largest, std::uint64_t* value);

// The longest delay between frames an option may ask for.
constexpr std::int64_t longest_frame_delay = 10000000;  // 10 s

// A delay in microseconds: decimal digits, 0 to longest_frame_delay.
bool parse_frame_delay(const char* text, std::int64_t* delay);

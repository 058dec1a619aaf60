/*
 * Splits a command-line argument into name and value without copying, and turns digit strings into
 * bounded numbers. An OptionWord points into the argument, so it is usable only while that string
 * lives. Its name may run on into "=value", which is why is_named goes by the stored length.
 */
#include "frame/option_words.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int hex_digit_value(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool read_option_word(const char* argument, OptionWord* word) {
    // A lone "-" is refused, while "--" passes with an empty name.
    if (argument[0] != '-' || argument[1] == '\0') {
        return false;
    }
    const char* name = argument[1] == '-' ? argument + 2 : argument + 1;
    const char* equals = std::strchr(name, '=');
    word->name = name;
    word->length = equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
    word->value = equals != nullptr ? equals + 1 : nullptr;
    return true;
}

bool is_named(const OptionWord& word, const char* name) {
    return std::strlen(name) == word.length && std::strncmp(word.name, name, word.length) == 0;
}

// On failure *value is left as it was.
bool parse_unsigned(const char* digits, unsigned base, std::uint64_t largest,
                    std::uint64_t* value) {
    if (*digits == '\0') {
        return false;
    }
    std::uint64_t total = 0;
    for (const char* digit = digits; *digit != '\0'; ++digit) {
        const int digit_value = hex_digit_value(*digit);
        // Letters count as 10 to 15, so "a" passes in base 16 but fails in base 10.
        if (digit_value < 0 || static_cast<unsigned>(digit_value) >= base) {
            return false;
        }
        total = total * base + static_cast<unsigned>(digit_value);
        // With largest 255 in base 16, "100" grows 1, 16, 256 and fails at its third digit.
        if (total > largest) {
            return false;
        }
    }
    *value = total;
    return true;
}

bool parse_frame_delay(const char* text, std::int64_t* delay) {
    std::uint64_t value = 0;
    if (!parse_unsigned(text, 10, static_cast<std::uint64_t>(longest_frame_delay), &value)) {
        return false;
    }
    *delay = static_cast<std::int64_t>(value);
    return true;
}

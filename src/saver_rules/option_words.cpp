/*
 * Splits command-line words into names and values, matches them to a front end's table and parses
 * the numbers some values hold. In read_option_line each word goes through read_option_word, then
 * the help check, then find_option; an option that passes reaches the front end's handler with its
 * table index. The first fault is the one kept, and after it the handler is not called again.
 * Names, values and the culprit point into the arguments, which must outlive them.
 */
#include "saver_rules/option_words.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Reads hexadecimal digits whatever the base; parse_unsigned turns away those too large for its
// base, and -1 stands for any other character.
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

// Every front end's own: the usage.
const OptionName help_names[] = {{"help", false}, {"h", false}};

// The option a word names in a table, or `count` for none.
std::size_t find_option(const OptionWord& word, const OptionName* options, std::size_t count) {
    for (std::size_t option = 0; option < count; ++option) {
        if (is_named(word, options[option].name)) {
            return option;
        }
    }
    return count;
}

bool asks_for_help(const OptionWord& word) {
    // A result equal to the count means no match, so a smaller one is a help name.
    return word.value == nullptr &&
           find_option(word, help_names, std::size(help_names)) < std::size(help_names);
}

}  // namespace

bool read_option_word(const char* argument, OptionWord* word) {
    if (argument[0] != '-' || argument[1] == '\0') {
        return false;
    }
    // At most two dashes are dropped, so "--" gives an empty name and "---x" the name "-x".
    const char* name = argument[1] == '-' ? argument + 2 : argument + 1;
    const char* equals = std::strchr(name, '=');
    word->name = name;
    // The name is not terminated at the "=", hence the length: "--fps=3" gives 3 and the value
    // "3", while "--fps=" gives an empty value, not nullptr.
    word->length = equals != nullptr ? static_cast<std::size_t>(equals - name) : std::strlen(name);
    word->value = equals != nullptr ? equals + 1 : nullptr;
    return true;
}

bool is_named(const OptionWord& word, const char* name) {
    // Without the length check, strncmp would let "he" pass for "help".
    return std::strlen(name) == word.length && std::strncmp(word.name, name, word.length) == 0;
}

OptionLine read_option_line(int argc, const char* const* argv, const OptionName* options,
                            std::size_t option_count, const OptionLineRules& rules, TakeOption take,
                            void* front_end) {
    OptionLine line;
    bool options_ended = false;
    // After the first fault only --help is looked for, the words read as before, so that an
    // option's value is still no option.
    const auto fault = [&line](OptionLineFault kind, const char* culprit) {
        if (line.fault == OptionLineFault::none) {
            line.fault = kind;
            line.culprit = culprit;
        }
    };
    for (int index = 1; index < argc; ++index) {
        if (line.fault != OptionLineFault::none && !rules.help_wherever_it_stands) {
            break;
        }
        const char* argument = argv[index];
        if (options_ended) {
            fault(OptionLineFault::unexpected_argument, argument);
            continue;
        }
        if (rules.double_dash_ends_options && std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        OptionWord word{};
        if (!read_option_word(argument, &word)) {
            fault(OptionLineFault::unexpected_argument, argument);
            continue;
        }
        if (asks_for_help(word)) {
            // A fresh line, so a fault met earlier does not come back along with the request for
            // help.
            OptionLine help;
            help.help = true;
            return help;
        }
        const std::size_t option = find_option(word, options, option_count);
        if (option == option_count || (word.value != nullptr && !options[option].takes_value)) {
            fault(OptionLineFault::unknown_option, argument);
            continue;
        }
        const char* value = nullptr;
        if (options[option].takes_value) {
            value = word.value;
            if (value == nullptr) {
                if (index + 1 >= argc) {
                    fault(OptionLineFault::missing_value, argument);
                    continue;
                }
                // Stepping the index here keeps the value from being read as an option in the next
                // round, even when a fault already stands and the handler is skipped.
                value = argv[++index];
            }
        }
        if (line.fault == OptionLineFault::none && !take(front_end, option, argument, value)) {
            // Set directly, not through the lambda, so the culprit stays nullptr for a refusal by
            // the handler.
            line.fault = OptionLineFault::option_value;
        }
    }
    return line;
}

bool parse_unsigned(const char* digits, unsigned base, std::uint64_t largest,
                    std::uint64_t* value) {
    if (*digits == '\0') {
        return false;
    }
    std::uint64_t total = 0;
    for (const char* digit = digits; *digit != '\0'; ++digit) {
        const int digit_value = hex_digit_value(*digit);
        if (digit_value < 0 || static_cast<unsigned>(digit_value) >= base) {
            return false;
        }
        total = total * base + static_cast<unsigned>(digit_value);
        // With base 10 and a largest of 255, "256" fails at its third digit, where 25 * 10 + 6
        // passes the limit. The caller's value is left untouched on failure.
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

#pragma once

#include <cstddef>
#include <cstdint>

// How the paced front ends read their command lines, all alike. Pure computation, for their unit
// tests. The forms every front end accepts:
//
//   -name, --name          a flag, or an option that takes a value
//   --name=value           an option's value after "=" (one dash as well)
//   --name value           an option's value as the next argument, even one that looks like an
//                          option
//   --help, -help, --h, -h the usage, no error; a value after "=" makes it unknown
//   -, word                no option: an unexpected argument
//
// and where the front ends differ, as OptionLineRules says: whether "--" ends the options, and
// whether --help wins wherever it stands or only where reading reaches it.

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

// One of a front end's own options.
struct OptionName {
    const char* name;  // without the dashes
    bool takes_value;
};

// What differs between the front ends' lines.
struct OptionLineRules {
    // "--" ends the options and every word after it is an unexpected argument; otherwise "--" is
    // an option without a name, which no front end knows.
    bool double_dash_ends_options;
    // --help asks for the usage wherever it stands as an option (not as an option's value, nor
    // after "--"), faults before or after it aside; otherwise reading stops at the first fault, and
    // at --help if it comes first.
    bool help_wherever_it_stands;
};

// The line as the shared reading left it.
enum class OptionLineFault {
    none,
    unknown_option,       // a name no table holds, or a flag with a value
    missing_value,        // an option that takes a value, last on the line
    unexpected_argument,  // a word that is no option
    option_value,         // the front end's own: its handler refused the option or its value
};

struct OptionLine {
    OptionLineFault fault = OptionLineFault::none;
    const char* culprit = nullptr;  // the argument at fault, for the shared faults
    bool help = false;
};

// Called for each of a front end's options as the line gives it: `option` its index in the
// table, `argument` the word as written, `value` its value (nullptr for a flag). False when the
// front end refuses it; it keeps its own record of why.
using TakeOption = bool (*)(void* front_end, std::size_t option, const char* argument,
                            const char* value);

// Reads the arguments after the program's name against a front end's table of options.
OptionLine read_option_line(int argc, const char* const* argv, const OptionName* options,
                            std::size_t option_count, const OptionLineRules& rules, TakeOption take,
                            void* front_end);

// Digits only, at least one, in the given base (up to 16), no greater than `largest`; checked at
// every digit, so a long run of digits cannot wrap around.
bool parse_unsigned(const char* digits, unsigned base, std::uint64_t largest, std::uint64_t* value);

// The longest delay between frames an option may ask for.
constexpr std::int64_t longest_frame_delay = 10000000;  // 10 s

// A delay in microseconds: decimal digits, 0 to longest_frame_delay.
bool parse_frame_delay(const char* text, std::int64_t* delay);

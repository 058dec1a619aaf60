// The option line every paced front end reads, over a small table of options of its own: the
// forms they all accept, and the two rules where they differ ("--" and --help), side by side.
#include "saver_rules/option_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

const OptionName test_options[] = {{"delay", true}, {"fps", false}};

// What the front end was handed, one "name=value" or "name" per option, in order; "bad" is a
// value it refuses.
struct Taken {
    std::string calls;
};

bool take(void* front_end, std::size_t option, const char* argument, const char* value) {
    Taken* taken = static_cast<Taken*>(front_end);
    taken->calls += std::string(taken->calls.empty() ? "" : " ") + test_options[option].name;
    if (value != nullptr) {
        taken->calls += std::string("=") + value;
    }
    static_cast<void>(argument);
    return value == nullptr || std::strcmp(value, "bad") != 0;
}

constexpr OptionLineRules stop_at_fault = {false, false};  // the X saver's
constexpr OptionLineRules help_anywhere = {true, true};    // vorlin-wayland's

struct Outcome {
    OptionLineFault fault;
    const char* culprit;  // nullptr for none
    bool help;
    const char* calls;
};

struct LineCase {
    std::vector<const char*> arguments;
    Outcome stopping;  // under stop_at_fault
    Outcome anywhere;  // under help_anywhere
};

constexpr OptionLineFault none = OptionLineFault::none;
constexpr OptionLineFault unknown = OptionLineFault::unknown_option;
constexpr OptionLineFault missing = OptionLineFault::missing_value;
constexpr OptionLineFault stray = OptionLineFault::unexpected_argument;
constexpr OptionLineFault refused = OptionLineFault::option_value;

void expect_outcome(const std::vector<const char*>& arguments, const OptionLineRules& rules,
                    const Outcome& expected) {
    std::vector<const char*> argv{"program"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Taken taken;
    const OptionLine line =
        read_option_line(static_cast<int>(argv.size()), argv.data(), test_options,
                         std::size(test_options), rules, take, &taken);
    EXPECT_EQ(line.fault, expected.fault);
    if (expected.culprit == nullptr) {
        EXPECT_EQ(line.culprit, nullptr);
    } else {
        ASSERT_NE(line.culprit, nullptr);
        EXPECT_STREQ(line.culprit, expected.culprit);
    }
    EXPECT_EQ(line.help, expected.help);
    if (!line.help) {
        EXPECT_EQ(taken.calls, expected.calls);
    }
}

TEST(OptionLine, EveryFormUnderEitherRule) {
    const LineCase cases[] = {
        // The forms both accept.
        {{}, {none, nullptr, false, ""}, {none, nullptr, false, ""}},
        {{"--fps", "-fps"}, {none, nullptr, false, "fps fps"}, {none, nullptr, false, "fps fps"}},
        {{"--delay=5", "-delay", "6", "--delay", "--fps"},
         {none, nullptr, false, "delay=5 delay=6 delay=--fps"},
         {none, nullptr, false, "delay=5 delay=6 delay=--fps"}},
        {{"-delay="}, {none, nullptr, false, "delay="}, {none, nullptr, false, "delay="}},
        // Faults both see alike: the first is the one named, and the front end hears no more.
        {{"--fps=1"}, {unknown, "--fps=1", false, ""}, {unknown, "--fps=1", false, ""}},
        {{"--frob", "--fps"}, {unknown, "--frob", false, ""}, {unknown, "--frob", false, ""}},
        {{"---fps"}, {unknown, "---fps", false, ""}, {unknown, "---fps", false, ""}},
        {{"--fps", "--delay"},
         {missing, "--delay", false, "fps"},
         {missing, "--delay", false, "fps"}},
        {{"-", "--frob"}, {stray, "-", false, ""}, {stray, "-", false, ""}},
        {{"word"}, {stray, "word", false, ""}, {stray, "word", false, ""}},
        {{"--delay", "bad", "--fps"},
         {refused, nullptr, false, "delay=bad"},
         {refused, nullptr, false, "delay=bad"}},
        {{"--help=1"}, {unknown, "--help=1", false, ""}, {unknown, "--help=1", false, ""}},
        // --help as an option's value is that value.
        {{"--delay", "--help"},
         {none, nullptr, false, "delay=--help"},
         {none, nullptr, false, "delay=--help"}},
        // --help before any fault: the usage under either.
        {{"--fps", "-h", "--frob"}, {none, nullptr, true, ""}, {none, nullptr, true, ""}},
        // --help after a fault: the fault where reading stops there, the usage where help wins.
        {{"--frob", "--help"}, {unknown, "--frob", false, ""}, {none, nullptr, true, ""}},
        {{"--delay", "bad", "-help"},
         {refused, nullptr, false, "delay=bad"},
         {none, nullptr, true, ""}},
        // "--": an unknown option where it ends nothing; the end of the options where it does,
        // every word after it an argument, --help and "--" included.
        {{"--"}, {unknown, "--", false, ""}, {none, nullptr, false, ""}},
        {{"--fps", "--", "--fps"}, {unknown, "--", false, "fps"}, {stray, "--fps", false, "fps"}},
        {{"--", "--help"}, {unknown, "--", false, ""}, {stray, "--help", false, ""}},
        {{"--", "--", "x"}, {unknown, "--", false, ""}, {stray, "--", false, ""}},
        {{"--help", "--"}, {none, nullptr, true, ""}, {none, nullptr, true, ""}},
    };
    for (const LineCase& c : cases) {
        std::string described;
        for (const char* argument : c.arguments) {
            described += std::string(" '") + argument + "'";
        }
        {
            SCOPED_TRACE("stopping at the first fault:" + described);
            expect_outcome(c.arguments, stop_at_fault, c.stopping);
        }
        {
            SCOPED_TRACE("help wherever it stands:" + described);
            expect_outcome(c.arguments, help_anywhere, c.anywhere);
        }
    }
}

}  // namespace

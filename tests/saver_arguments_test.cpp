// The Windows screensaver's command line: which forms it accepts and what each asks for, and the
// text that names a bad argument.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "windows_saver/saver_arguments.h"

namespace {

struct ArgumentCase {
    std::vector<const char*> arguments;  // after the program's name
    SaverMode mode;
    std::uintptr_t window;
    const char* bad_argument;  // for SaverMode::bad: the argument the message names
};

SaverCommand parse(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"vorlin.scr"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);  // as main's argv ends
    return parse_saver_arguments(static_cast<int>(argv.size() - 1), argv.data());
}

std::string joined(const std::vector<const char*>& arguments) {
    std::string line;
    for (const char* argument : arguments) {
        line += std::string(line.empty() ? "" : " ") + "[" + argument + "]";
    }
    return line.empty() ? "(none)" : line;
}

TEST(SaverArguments, TheFormsWindowsUsesAndTheRest) {
    const std::uintptr_t largest = UINTPTR_MAX;
    const std::string largest_text = std::to_string(largest);
    const std::string beyond_largest = largest_text + "0";
    const std::vector<ArgumentCase> cases = {
        // full screen
        {{"/s"}, SaverMode::full_screen, 0, nullptr},
        {{"/S"}, SaverMode::full_screen, 0, nullptr},
        {{"-s"}, SaverMode::full_screen, 0, nullptr},
        {{"-S"}, SaverMode::full_screen, 0, nullptr},
        // preview, the handle apart or after a colon
        {{"/p", "1234"}, SaverMode::preview, 1234, nullptr},
        {{"/P", "66102"}, SaverMode::preview, 66102, nullptr},
        {{"-p", "7"}, SaverMode::preview, 7, nullptr},
        {{"/p:1234"}, SaverMode::preview, 1234, nullptr},
        {{"-P:98765"}, SaverMode::preview, 98765, nullptr},
        {{"/p", "0"}, SaverMode::preview, 0, nullptr},  // a number, though no window: status 1
        {{"/p", largest_text.c_str()}, SaverMode::preview, largest, nullptr},
        // settings: no argument, /c alone, with its owner's handle either way
        {{}, SaverMode::settings, 0, nullptr},
        {{"/c"}, SaverMode::settings, 0, nullptr},
        {{"-C"}, SaverMode::settings, 0, nullptr},
        {{"/c:4242"}, SaverMode::settings, 4242, nullptr},
        {{"/C:4242"}, SaverMode::settings, 4242, nullptr},
        {{"/c", "4242"}, SaverMode::settings, 4242, nullptr},
        // not an option, or not one of the three
        {{"s"}, SaverMode::bad, 0, "s"},
        {{""}, SaverMode::bad, 0, ""},
        {{"/"}, SaverMode::bad, 0, "/"},
        {{"-"}, SaverMode::bad, 0, "-"},
        {{"/x"}, SaverMode::bad, 0, "/x"},
        {{"/a"}, SaverMode::bad, 0, "/a"},
        {{"--s"}, SaverMode::bad, 0, "--s"},
        {{"/screen"}, SaverMode::bad, 0, "/screen"},
        {{"/ss"}, SaverMode::bad, 0, "/ss"},
        {{"/s:1234"}, SaverMode::bad, 0, "/s:1234"},
        {{"/s:"}, SaverMode::bad, 0, "/s:"},
        // a preview without its window, or with one that is not a number
        {{"/p"}, SaverMode::bad, 0, "/p"},
        {{"/p:"}, SaverMode::bad, 0, "/p:"},
        {{"/p", "abc"}, SaverMode::bad, 0, "abc"},
        {{"/p", "12a"}, SaverMode::bad, 0, "12a"},
        {{"/p", "-12"}, SaverMode::bad, 0, "-12"},
        {{"/p", "+12"}, SaverMode::bad, 0, "+12"},
        {{"/p", " 12"}, SaverMode::bad, 0, " 12"},
        {{"/p", "0x1f"}, SaverMode::bad, 0, "0x1f"},
        {{"/p", ""}, SaverMode::bad, 0, ""},
        {{"/p:12a"}, SaverMode::bad, 0, "/p:12a"},
        {{"/p", beyond_largest.c_str()}, SaverMode::bad, 0, beyond_largest.c_str()},
        {{"/c:"}, SaverMode::bad, 0, "/c:"},
        {{"/c", "owner"}, SaverMode::bad, 0, "owner"},
        // anything after a whole command
        {{"/s", "/p"}, SaverMode::bad, 0, "/p"},
        {{"/s", "1234"}, SaverMode::bad, 0, "1234"},
        {{"/p", "1234", "/s"}, SaverMode::bad, 0, "/s"},
        {{"/p:1234", "5678"}, SaverMode::bad, 0, "5678"},
        {{"/c:1", "2"}, SaverMode::bad, 0, "2"},
        {{"/c", "1", "2"}, SaverMode::bad, 0, "2"},
    };
    for (const ArgumentCase& expected : cases) {
        SCOPED_TRACE("arguments " + joined(expected.arguments));
        const SaverCommand command = parse(expected.arguments);
        EXPECT_EQ(command.mode, expected.mode);
        EXPECT_EQ(command.window, expected.window);
        if (expected.bad_argument == nullptr) {
            EXPECT_EQ(command.argument, nullptr);
        } else {
            ASSERT_NE(command.argument, nullptr);
            EXPECT_STREQ(command.argument, expected.bad_argument);
        }
    }
}

TEST(SaverArguments, TheMessageNamesTheBadArgument) {
    char text[512];
    describe_bad_argument("/x", text, sizeof text);
    EXPECT_NE(std::strstr(text, "\"/x\""), nullptr) << text;
    // and says what the saver does take
    for (const char* option : {"/s", "/p", "/c"}) {
        EXPECT_NE(std::strstr(text, option), nullptr) << option << " missing from: " << text;
    }

    // An argument longer than the buffer is cut short, and the text still ends within it.
    const std::string long_argument(2000, 'x');
    char small[64];
    std::memset(small, '#', sizeof small);
    describe_bad_argument(long_argument.c_str(), small, sizeof small);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_NE(std::strstr(small, "\"xxxx"), nullptr) << small;
}

}  // namespace

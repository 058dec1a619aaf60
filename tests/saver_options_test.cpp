// The saver's command line and the daemon's window variable: every accepted form, the
// precedence of --window-id over XSCREENSAVER_WINDOW over --root, and the forms it refuses,
// with the argument it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "xscreensaver/saver_options.h"

namespace {

constexpr const char* unset = nullptr;

OptionResult parse(const std::vector<const char*>& arguments, const char* environment_window) {
    std::vector<const char*> argv{"vorlin"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parse_saver_options(static_cast<int>(argv.size()), argv.data(), environment_window);
}

std::string describe(const std::vector<const char*>& arguments, const char* environment_window) {
    std::string text = "XSCREENSAVER_WINDOW=";
    text += environment_window == nullptr ? "(unset)" : "'" + std::string(environment_window) + "'";
    for (const char* argument : arguments) {
        text += std::string(" '") + argument + "'";
    }
    return text;
}

struct GoodCase {
    std::vector<const char*> arguments;
    const char* environment_window;
    WindowSource source;
    std::uint32_t window;
    std::int64_t delay;
    bool show_frame_rate;
};

TEST(SaverOptions, AcceptsEveryFormAndPicksTheWindowByPrecedence) {
    const WindowSource own = WindowSource::own_window;
    const WindowSource root = WindowSource::root;
    const WindowSource named = WindowSource::named;
    const GoodCase cases[] = {
        // Nothing: a window of its own, the default pace, no figure.
        {{}, unset, own, 0, 30000, false},
        {{"--root"}, unset, root, 0, 30000, false},
        {{"-root"}, unset, root, 0, 30000, false},
        {{"--fps"}, unset, own, 0, 30000, true},
        {{"-fps", "--root"}, unset, root, 0, 30000, true},
        // Window ids: hexadecimal after 0x or 0X, decimal otherwise (a leading 0 is not octal),
        // as the next argument or after "=", up to 32 bits.
        {{"--window-id", "0x1a00003"}, unset, named, 0x1a00003, 30000, false},
        {{"--window-id=0X1A00003"}, unset, named, 0x1a00003, 30000, false},
        {{"-window-id", "27262979"}, unset, named, 27262979, 30000, false},
        {{"--window-id", "007"}, unset, named, 7, 30000, false},
        {{"--window-id", "0x0000000000042"}, unset, named, 0x42, 30000, false},
        {{"--window-id", "4294967295"}, unset, named, 0xffffffffu, 30000, false},
        {{"--window-id", "0xFFFFFFFF"}, unset, named, 0xffffffffu, 30000, false},
        // The pace, 0 to 10 s, in microseconds.
        {{"--delay", "0"}, unset, own, 0, 0, false},
        {{"--delay=16667"}, unset, own, 0, 16667, false},
        {{"-delay", "10000000"}, unset, own, 0, 10000000, false},
        // A later option of a kind overrides an earlier one.
        {{"--delay", "5", "--delay", "7"}, unset, own, 0, 7, false},
        {{"--window-id", "1", "--window-id", "0x2"}, unset, named, 2, 30000, false},
        // --window-id wins over --root, in either order.
        {{"--root", "--window-id", "9"}, unset, named, 9, 30000, false},
        {{"--window-id", "9", "--root"}, unset, named, 9, 30000, false},
        // The variable wins over --root and over a window of its own, in either base.
        {{}, "0x400001", named, 0x400001, 30000, false},
        {{"--root"}, "0x400001", named, 0x400001, 30000, false},
        {{"--root", "--delay", "20000", "--fps"}, "4194305", named, 4194305, 20000, true},
        // --window-id wins over the variable, which is then not read at all (the settings'
        // preview sets both).
        {{"--root", "--window-id", "0x500002"}, "0x400001", named, 0x500002, 30000, false},
        {{"--window-id", "5"}, "junk", named, 5, 30000, false},
        // An empty variable counts as unset.
        {{"--root"}, "", root, 0, 30000, false},
        {{}, "", own, 0, 30000, false},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments, c.environment_window));
        const OptionResult result = parse(c.arguments, c.environment_window);
        ASSERT_EQ(result.error, OptionError::none) << "culprit: " << result.culprit;
        EXPECT_EQ(result.options.source, c.source);
        if (c.source == WindowSource::named) {
            EXPECT_EQ(result.options.window, c.window);
        }
        EXPECT_EQ(result.options.delay_microseconds, c.delay);
        EXPECT_EQ(result.options.show_frame_rate, c.show_frame_rate);
        EXPECT_FALSE(result.options.help);
        const bool variable_set = c.environment_window != nullptr && c.environment_window[0] != 0;
        EXPECT_EQ(result.options.under_daemon, variable_set);
    }
}

// The background is started from a session, by the user: its own windows, never the daemon's
// (the variable is not read, and a failed start ends at once), and its rule on battery.
TEST(SaverOptions, BackgroundTakesNoWindowAndKeepsItsBatteryRule) {
    struct BackgroundCase {
        std::vector<const char*> arguments;
        const char* environment_window;
        OnBattery on_battery;
        std::int64_t delay;
    };
    const BackgroundCase cases[] = {
        {{"--background"}, unset, OnBattery::pause, 30000},
        {{"-background", "--delay", "50000"}, unset, OnBattery::pause, 50000},
        {{"--background", "--on-battery", "keep"}, unset, OnBattery::keep, 30000},
        {{"--on-battery=keep", "--background"}, unset, OnBattery::keep, 30000},
        {{"--background", "--on-battery=keep", "--on-battery=pause"},
         unset,
         OnBattery::pause,
         30000},
        // A session may have the daemon's variable set from somewhere: it is not read.
        {{"--background"}, "0x400001", OnBattery::pause, 30000},
        {{"--background"}, "junk", OnBattery::pause, 30000},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments, c.environment_window));
        const OptionResult result = parse(c.arguments, c.environment_window);
        ASSERT_EQ(result.error, OptionError::none) << "culprit: " << result.culprit;
        EXPECT_EQ(result.options.source, WindowSource::background);
        EXPECT_EQ(result.options.on_battery, c.on_battery);
        EXPECT_EQ(result.options.delay_microseconds, c.delay);
        EXPECT_FALSE(result.options.under_daemon);
    }
    // The rule alone changes nothing else: without --background, the saver as before.
    const OptionResult saver = parse({"--root", "--on-battery=keep"}, unset);
    EXPECT_EQ(saver.error, OptionError::none);
    EXPECT_EQ(saver.options.source, WindowSource::root);
}

struct BadCase {
    std::vector<const char*> arguments;
    const char* environment_window;
    OptionError error;
    const char* culprit;
};

TEST(SaverOptions, RefusesMalformedInputNamingTheFirstCulprit) {
    const OptionError unknown = OptionError::unknown_option;
    const OptionError missing = OptionError::missing_value;
    const OptionError bad_id = OptionError::malformed_window_id;
    const OptionError bad_variable = OptionError::malformed_environment_window;
    const OptionError bad_delay = OptionError::malformed_delay;
    const OptionError stray = OptionError::unexpected_argument;
    const BadCase cases[] = {
        // Names: exact, lower case, one or two dashes, no abbreviation, no value for a flag.
        {{"--frobnicate"}, unset, unknown, "--frobnicate"},
        {{"---root"}, unset, unknown, "---root"},
        {{"--Root"}, unset, unknown, "--Root"},
        {{"--roo"}, unset, unknown, "--roo"},
        {{"--"}, unset, unknown, "--"},
        {{"--root=yes"}, unset, unknown, "--root=yes"},
        {{"--fps=1"}, unset, unknown, "--fps=1"},
        {{"-window"}, unset, unknown, "-window"},
        // An option that needs a value, last on the line.
        {{"--window-id"}, unset, missing, "--window-id"},
        {{"--root", "--delay"}, unset, missing, "--delay"},
        // Window ids: digits only, in one base, no sign or space, not 0 (None), within 32 bits;
        // the next argument is the value even when it looks like an option.
        {{"--window-id", ""}, unset, bad_id, ""},
        {{"--window-id="}, unset, bad_id, ""},
        {{"--window-id", "0x"}, unset, bad_id, "0x"},
        {{"--window-id", "12abc"}, unset, bad_id, "12abc"},
        {{"--window-id", "0x12g"}, unset, bad_id, "0x12g"},
        {{"--window-id", "1a"}, unset, bad_id, "1a"},
        {{"--window-id", "-5"}, unset, bad_id, "-5"},
        {{"--window-id", "+5"}, unset, bad_id, "+5"},
        {{"--window-id", " 5"}, unset, bad_id, " 5"},
        {{"--window-id", "5 "}, unset, bad_id, "5 "},
        {{"--window-id", "--root"}, unset, bad_id, "--root"},
        {{"--window-id", "0"}, unset, bad_id, "0"},
        {{"--window-id", "0x0"}, unset, bad_id, "0x0"},
        {{"--window-id", "4294967296"}, unset, bad_id, "4294967296"},
        {{"--window-id", "0x100000000"}, unset, bad_id, "0x100000000"},
        {{"--window-id", "99999999999999999999999"}, unset, bad_id, "99999999999999999999999"},
        {{"--window-id", "0x10000000000000001"}, unset, bad_id, "0x10000000000000001"},
        // A malformed --window-id is refused even with a good variable.
        {{"--window-id", "x"}, "0x400001", bad_id, "x"},
        // The variable, when it is the window used: the same rules.
        {{}, "junk", bad_variable, "junk"},
        {{"--root"}, "0x", bad_variable, "0x"},
        {{"--fps"}, "0", bad_variable, "0"},
        // Delays: decimal microseconds, 0 to 10 s.
        {{"--delay", "-1"}, unset, bad_delay, "-1"},
        {{"--delay", "10000001"}, unset, bad_delay, "10000001"},
        {{"--delay", "30ms"}, unset, bad_delay, "30ms"},
        {{"--delay", "1e4"}, unset, bad_delay, "1e4"},
        {{"--delay", "0x10"}, unset, bad_delay, "0x10"},
        {{"--delay="}, unset, bad_delay, ""},
        // Words that are no option.
        {{"root"}, unset, stray, "root"},
        {{"-"}, unset, stray, "-"},
        {{"--root", "extra"}, unset, stray, "extra"},
        // The first fault in the line is the one named.
        {{"--frobnicate", "--window-id", "x"}, unset, unknown, "--frobnicate"},
        {{"--delay", "x", "--frobnicate"}, unset, bad_delay, "x"},
        {{"--frobnicate", "--help"}, unset, unknown, "--frobnicate"},
        // The background draws in windows of its own: a window to draw in goes against it.
        {{"--background", "--root"}, unset, OptionError::background_with_window, "--root"},
        {{"--window-id=5", "--background"},
         unset,
         OptionError::background_with_window,
         "--window-id=5"},
        {{"--background=1"}, unset, unknown, "--background=1"},
        // Its rule on battery: pause or keep, nothing else.
        {{"--background", "--on-battery", "never"},
         unset,
         OptionError::malformed_on_battery,
         "never"},
        {{"--on-battery=Keep", "--background"}, unset, OptionError::malformed_on_battery, "Keep"},
        {{"--on-battery="}, unset, OptionError::malformed_on_battery, ""},
        {{"--background", "--on-battery"}, unset, missing, "--on-battery"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments, c.environment_window));
        const OptionResult result = parse(c.arguments, c.environment_window);
        EXPECT_EQ(result.error, c.error);
        ASSERT_NE(result.culprit, nullptr);
        EXPECT_STREQ(result.culprit, c.culprit);
        // Under the daemon a failed start waits for its signal instead of exiting.
        EXPECT_EQ(result.options.under_daemon, c.environment_window != nullptr);
    }
}

TEST(SaverOptions, HelpStopsReadingAndIsNoError) {
    for (const char* help : {"--help", "-help", "-h", "--h"}) {
        SCOPED_TRACE(help);
        const OptionResult result = parse({"--root", help, "--frobnicate"}, unset);
        EXPECT_EQ(result.error, OptionError::none);
        EXPECT_TRUE(result.options.help);
    }
}

TEST(SaverOptions, ErrorLineNamesTheProgramAndTheCulpritOnOneLine) {
    struct MessageCase {
        std::vector<const char*> arguments;
        const char* environment_window;
        const char* line;
    };
    const MessageCase cases[] = {
        {{"--frobnicate"}, unset, "vorlin: unknown option '--frobnicate'"},
        {{"--delay"}, unset, "vorlin: option '--delay' needs a value"},
        {{"--window-id", "12abc"},
         unset,
         "vorlin: malformed window id '12abc' for --window-id (decimal, or 0x and hexadecimal "
         "digits)"},
        {{},
         "junk",
         "vorlin: malformed window id 'junk' in XSCREENSAVER_WINDOW (decimal, or 0x and "
         "hexadecimal digits)"},
        {{"--delay", "fast"},
         unset,
         "vorlin: malformed delay 'fast' for --delay (microseconds, 0 to 10000000)"},
        {{"stray"}, unset, "vorlin: unexpected argument 'stray'"},
        {{"--background", "--on-battery", "never"},
         unset,
         "vorlin: malformed value 'never' for --on-battery (pause or keep)"},
        {{"--background", "--root"},
         unset,
         "vorlin: --background draws in windows of its own: '--root' cannot go with it"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments, c.environment_window));
        char line[256];
        format_option_error(parse(c.arguments, c.environment_window), "vorlin", line, sizeof line);
        EXPECT_STREQ(line, c.line);
    }

    // Cut to the buffer, still a terminated string.
    char short_line[12];
    std::memset(short_line, 'x', sizeof short_line);
    format_option_error(parse({"--frobnicate"}, unset), "vorlin", short_line, sizeof short_line);
    EXPECT_STREQ(short_line, "vorlin: unk");
}

}  // namespace

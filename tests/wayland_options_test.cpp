// The Wayland front end's command line: every accepted form of the roles, the delay and the frame
// rate, the forms it refuses with the argument each names, and the lines it prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "wayland/wayland_options.h"

namespace {

WaylandOptionResult parse(const std::vector<const char*>& arguments) {
    std::vector<const char*> argv{"vorlin-wayland"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return parse_wayland_options(static_cast<int>(argv.size()), argv.data());
}

std::string describe(const std::vector<const char*>& arguments) {
    std::string text;
    for (const char* argument : arguments) {
        text += std::string(" '") + argument + "'";
    }
    return text.empty() ? "(no arguments)" : text;
}

std::string error_line(const WaylandOptionResult& result) {
    char buffer[256];
    format_wayland_option_error(result, "vorlin-wayland", buffer, sizeof buffer);
    return buffer;
}

struct GoodCase {
    std::vector<const char*> arguments;
    WaylandRole role;
    bool fullscreen;
    std::int64_t delay;
    bool show_frame_rate;
    OnBattery on_battery = OnBattery::pause;
};

TEST(WaylandOptions, AcceptsEveryForm) {
    const WaylandRole window = WaylandRole::window;
    const WaylandRole background = WaylandRole::background;
    const WaylandRole overlay = WaylandRole::overlay;
    const GoodCase cases[] = {
        // Nothing: a window, the default pace, no figure.
        {{}, window, false, 30000, false},
        {{"--fullscreen"}, window, true, 30000, false},
        {{"-fullscreen"}, window, true, 30000, false},
        {{"--background"}, background, false, 30000, false},
        {{"-background", "--fps"}, background, false, 30000, true},
        {{"--overlay"}, overlay, false, 30000, false},
        {{"--fps", "-overlay"}, overlay, false, 30000, true},
        // A role given twice is the same role.
        {{"--overlay", "--overlay"}, overlay, false, 30000, false},
        {{"--fullscreen", "-fullscreen"}, window, true, 30000, false},
        // The pace, 0 to 10 s in microseconds, as the next argument or after "=".
        {{"--delay", "0"}, window, false, 0, false},
        {{"--delay=16667", "--background"}, background, false, 16667, false},
        {{"-delay", "10000000"}, window, false, 10000000, false},
        {{"--delay", "007"}, window, false, 7, false},
        // A later delay overrides an earlier one.
        {{"--delay", "5", "--overlay", "--delay=7"}, overlay, false, 7, false},
        // On battery: keep moving or pause (the default), as the next argument or after "=";
        // the later wins.
        {{"--background", "--on-battery=keep"}, background, false, 30000, false, OnBattery::keep},
        {{"--on-battery", "keep", "--background"},
         background,
         false,
         30000,
         false,
         OnBattery::keep},
        {{"--on-battery=keep", "-on-battery", "pause"},
         window,
         false,
         30000,
         false,
         OnBattery::pause},
        // "--" ends the options; nothing need follow it.
        {{"--"}, window, false, 30000, false},
        {{"--background", "--fps", "--"}, background, false, 30000, true},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments));
        const WaylandOptionResult result = parse(c.arguments);
        ASSERT_EQ(result.error, WaylandOptionError::none) << error_line(result);
        EXPECT_EQ(result.options.role, c.role);
        EXPECT_EQ(result.options.fullscreen, c.fullscreen);
        EXPECT_EQ(result.options.delay_microseconds, c.delay);
        EXPECT_EQ(result.options.show_frame_rate, c.show_frame_rate);
        EXPECT_EQ(result.options.on_battery, c.on_battery);
        EXPECT_FALSE(result.options.help);
    }
}

struct BadCase {
    std::vector<const char*> arguments;
    const char* line;  // what the program prints, the usage after it
};

TEST(WaylandOptions, RefusesMalformedInputNamingTheFirstCulprit) {
    const BadCase cases[] = {
        // Names: exact, lower case, one or two dashes, no abbreviation, no value for a flag.
        {{"--frobnicate"}, "vorlin-wayland: unknown option '--frobnicate'"},
        {{"---overlay"}, "vorlin-wayland: unknown option '---overlay'"},
        {{"--Overlay"}, "vorlin-wayland: unknown option '--Overlay'"},
        {{"--over"}, "vorlin-wayland: unknown option '--over'"},
        {{"---"}, "vorlin-wayland: unknown option '---'"},
        // After "--" every word is an argument, and the program takes none.
        {{"--", "--background"}, "vorlin-wayland: unexpected argument '--background'"},
        {{"--fps", "--", "--", "x"}, "vorlin-wayland: unexpected argument '--'"},
        {{"--fps=yes"}, "vorlin-wayland: unknown option '--fps=yes'"},
        {{"--background=1"}, "vorlin-wayland: unknown option '--background=1'"},
        // The X saver's options mean nothing here.
        {{"--root"}, "vorlin-wayland: unknown option '--root'"},
        {{"--window-id", "0x42"}, "vorlin-wayland: unknown option '--window-id'"},
        // Words that are no option, the lone dash among them.
        {{"overlay"}, "vorlin-wayland: unexpected argument 'overlay'"},
        {{"--background", "-"}, "vorlin-wayland: unexpected argument '-'"},
        {{"--delay", "20000", "now"}, "vorlin-wayland: unexpected argument 'now'"},
        // The delay: present, decimal digits only, within 0 to 10 s.
        {{"--delay"}, "vorlin-wayland: option '--delay' needs a value"},
        {{"--fps", "-delay"}, "vorlin-wayland: option '-delay' needs a value"},
        {{"--delay="},
         "vorlin-wayland: malformed delay '' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "30ms"},
         "vorlin-wayland: malformed delay '30ms' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "-5"},
         "vorlin-wayland: malformed delay '-5' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "+5"},
         "vorlin-wayland: malformed delay '+5' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "1e4"},
         "vorlin-wayland: malformed delay '1e4' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "10000001"},
         "vorlin-wayland: malformed delay '10000001' for --delay (microseconds, 0 to 10000000)"},
        {{"--delay", "99999999999999999999999"},
         "vorlin-wayland: malformed delay '99999999999999999999999' for --delay (microseconds, 0 "
         "to 10000000)"},
        // Two roles: the earlier and the later are named, in that order.
        {{"--background", "--overlay"},
         "vorlin-wayland: '--background' and '--overlay' cannot be combined (choose one of "
         "--fullscreen, "
         "--background and --overlay)"},
        {{"--overlay", "--fps", "-fullscreen"},
         "vorlin-wayland: '--overlay' and '-fullscreen' cannot be combined (choose one of "
         "--fullscreen, "
         "--background and --overlay)"},
        {{"--fullscreen", "--background", "--background"},
         "vorlin-wayland: '--fullscreen' and '--background' cannot be combined (choose one of "
         "--fullscreen, "
         "--background and --overlay)"},
        // The first fault is the one named.
        {{"--frob", "--delay", "x"}, "vorlin-wayland: unknown option '--frob'"},
        {{"--delay", "x", "--frob"},
         "vorlin-wayland: malformed delay 'x' for --delay (microseconds, 0 to 10000000)"},
        // On battery: keep or pause, nothing else.
        {{"--on-battery"}, "vorlin-wayland: option '--on-battery' needs a value"},
        {{"--on-battery=stop"},
         "vorlin-wayland: malformed value 'stop' for --on-battery (keep or pause)"},
        {{"--on-battery", "Keep"},
         "vorlin-wayland: malformed value 'Keep' for --on-battery (keep or pause)"},
        {{"--on-battery="}, "vorlin-wayland: malformed value '' for --on-battery (keep or pause)"},
        // A value that looks like --help is the option's value, and --help after "--" an
        // argument: neither asks for the usage.
        {{"--delay", "--help"},
         "vorlin-wayland: malformed delay '--help' for --delay (microseconds, 0 to 10000000)"},
        {{"--", "--help"}, "vorlin-wayland: unexpected argument '--help'"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(describe(c.arguments));
        const WaylandOptionResult result = parse(c.arguments);
        EXPECT_NE(result.error, WaylandOptionError::none);
        EXPECT_EQ(error_line(result), c.line);
    }
}

// --help asks for the usage wherever it is, before or after a fault, so the order of the words
// does not change the answer; -h is the same.
TEST(WaylandOptions, HelpWinsWhereverItIs) {
    for (const std::vector<const char*>& arguments : {std::vector<const char*>{"--help"},
                                                      {"-h"},
                                                      {"--overlay", "--help", "--frobnicate"},
                                                      {"--frobnicate", "--help"},
                                                      {"--background", "-help", "--overlay"},
                                                      {"--overlay", "--background", "-h"},
                                                      {"--delay", "x", "--help"},
                                                      {"--help", "--"},
                                                      {"stray", "--help"}}) {
        SCOPED_TRACE(describe(arguments));
        const WaylandOptionResult result = parse(arguments);
        EXPECT_EQ(result.error, WaylandOptionError::none);
        EXPECT_TRUE(result.options.help);
    }
}

// A line cut to a small buffer still ends within it.
TEST(WaylandOptions, ErrorLineIsCutToTheBuffer) {
    const WaylandOptionResult result = parse({"--a-very-long-option-name-that-does-not-fit"});
    char buffer[16];
    format_wayland_option_error(result, "vorlin-wayland", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "vorlin-wayland:");
}

// The usage names every option and the delay's default.
TEST(WaylandOptions, UsageNamesEveryOption) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    write_wayland_usage(stream, "vorlin-wayland");
    std::rewind(stream);
    std::string usage;
    for (int character = std::fgetc(stream); character != EOF; character = std::fgetc(stream)) {
        usage += static_cast<char>(character);
    }
    std::fclose(stream);
    EXPECT_EQ(usage.rfind("usage: vorlin-wayland ", 0), 0u) << usage;
    for (const char* word : {"--fullscreen", "--background", "--overlay", "--delay MICROSECONDS",
                             "default 30000", "--fps", "--on-battery keep", "--help"}) {
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

}  // namespace

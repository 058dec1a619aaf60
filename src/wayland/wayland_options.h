#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "frame/frame_deadline.h"
#include "saver_rules/standing_still.h"

// The Wayland front end's command line, read without any Wayland call, so every form can be
// tested apart from a compositor.

// What the program is on the desktop.
enum class WaylandRole {
    window,      // an ordinary window titled "Vorlin" (the default)
    background,  // the background layer of every output, under the windows: a live wallpaper
    overlay,     // the overlay layer of every output, ended by input: a screensaver
};

struct WaylandOptions {
    WaylandRole role = WaylandRole::window;
    bool fullscreen = false;                                // the window asks to be full screen
    std::int64_t delay_microseconds = default_frame_delay;  // from one frame's start to the next
    bool show_frame_rate = false;
    OnBattery on_battery = OnBattery::pause;  // the background on battery
    bool help = false;
};

enum class WaylandOptionError {
    none,
    unknown_option,
    missing_value,  // --delay or --on-battery last, without its value
    malformed_delay,
    malformed_battery_rule,  // --on-battery with neither keep nor pause
    unexpected_argument,     // a word that is no option
    conflicting_roles,       // two of --background, --overlay and --fullscreen
};

struct WaylandOptionResult {
    WaylandOptions options;
    WaylandOptionError error = WaylandOptionError::none;
    // The argument or value at fault, pointing into the input; for conflicting roles the later
    // of the two, and `other` the earlier.
    const char* culprit = nullptr;
    const char* other = nullptr;
};

// Reads the arguments after the program's name. Options take one dash or two, and a value as the
// next argument or after "="; "--" ends them, and the program takes no other arguments. A later
// --delay or --on-battery overrides an earlier one; a role may be repeated, but two different
// roles are refused. --help, wherever it is, asks for the usage whatever else the line holds;
// otherwise the first fault is the one reported.
WaylandOptionResult parse_wayland_options(int argc, const char* const* argv);

// The one line that says what is wrong, "PROGRAM: ...", without a newline; written into `buffer`
// and cut to fit.
void format_wayland_option_error(const WaylandOptionResult& result, const char* program,
                                 char* buffer, std::size_t size);

// The usage, several lines, to `stream`.
void write_wayland_usage(std::FILE* stream, const char* program);

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "frame/frame_deadline.h"
#include "saver_rules/standing_still.h"

// The saver's command line and the daemon's window variable, read without any X call, so every
// form and the precedence between them can be tested apart from a display.

// Where the saver draws.
enum class WindowSource {
    own_window,  // a window of its own titled "Vorlin", for trying it out
    root,        // the screen's root window
    named,       // a window another client made, by id
    background,  // a window of its own under every other window on each monitor: a wallpaper
};

struct SaverOptions {
    WindowSource source = WindowSource::own_window;
    std::uint32_t window = 0;  // the id, for WindowSource::named
    // XSCREENSAVER_WINDOW is set: the daemon started the saver, and restarts it at once if it
    // exits, so a failure at start waits for the signal that ends it.
    bool under_daemon = false;
    std::int64_t delay_microseconds =
        default_frame_delay;  // from the start of one frame to the next
    bool show_frame_rate = false;
    OnBattery on_battery = OnBattery::pause;  // for WindowSource::background: --on-battery
    bool help = false;
};

enum class OptionError {
    none,
    unknown_option,
    missing_value,                 // --window-id or --delay last, without its value
    malformed_window_id,           // of --window-id
    malformed_environment_window,  // of XSCREENSAVER_WINDOW, when it is the window used
    malformed_delay,
    malformed_on_battery,    // of --on-battery: neither "pause" nor "keep"
    background_with_window,  // --background with --window-id or --root: two places to draw
    unexpected_argument,     // a word that is no option
};

struct OptionResult {
    SaverOptions options;
    OptionError error = OptionError::none;
    const char* culprit = nullptr;  // the argument or value at fault, pointing into the input
};

// Reads the arguments after the program's name, stopping at the first error or at --help.
// Options take one dash or two, and a value as the next argument or after "=". A later option
// overrides an earlier one of its kind. `environment_window` is XSCREENSAVER_WINDOW (nullptr
// when unset; an empty value counts as unset). The window is --window-id's, else the
// variable's, else the root window with --root, else a window of the saver's own. --background
// is a program of the user's session, never the daemon's: it takes no window, and the variable
// is not read with it.
OptionResult parse_saver_options(int argc, const char* const* argv, const char* environment_window);

// A window id in decimal or as 0x and hexadecimal digits, nothing around it, 1 to 2^32 - 1.
bool parse_window_id(const char* text, std::uint32_t* id);

// The one line that says what is wrong, "PROGRAM: ...", without a newline; written into
// `buffer` and cut to fit.
void format_option_error(const OptionResult& result, const char* program, char* buffer,
                         std::size_t size);

// The usage, several lines, to `stream`.
void write_usage(std::FILE* stream, const char* program);

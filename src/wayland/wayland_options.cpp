#include "wayland/wayland_options.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/option_words.h"

namespace {

WaylandOptionResult failed(WaylandOptionResult result, WaylandOptionError error,
                           const char* culprit) {
    result.error = error;
    result.culprit = culprit;
    return result;
}

// The role an option word names, if it names one: --fullscreen is the window's.
bool names_role(const OptionWord& word, WaylandRole* role) {
    if (is_named(word, "background")) {
        *role = WaylandRole::background;
    } else if (is_named(word, "overlay")) {
        *role = WaylandRole::overlay;
    } else if (is_named(word, "fullscreen")) {
        *role = WaylandRole::window;
    } else {
        return false;
    }
    return true;
}

// Whether a word asks for the usage.
bool asks_for_help(const char* argument) {
    OptionWord word{};
    return read_option_word(argument, &word) && word.value == nullptr &&
           (is_named(word, "help") || is_named(word, "h"));
}

// The value of an option that takes one: after "=", or the next argument (consumed).
const char* option_value(const OptionWord& word, int argc, const char* const* argv, int* index) {
    if (word.value != nullptr) {
        return word.value;
    }
    if (*index + 1 >= argc) {
        return nullptr;
    }
    return argv[++*index];
}

// The line read to its end or its first fault, --help aside.
WaylandOptionResult read_options(int argc, const char* const* argv) {
    WaylandOptionResult result;
    const char* role_argument = nullptr;  // the first option that chose a role
    bool options_ended = false;
    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        if (options_ended) {
            return failed(result, WaylandOptionError::unexpected_argument, argument);
        }
        if (std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        OptionWord word{};
        if (!read_option_word(argument, &word)) {
            return failed(result, WaylandOptionError::unexpected_argument, argument);
        }
        if (is_named(word, "delay") || is_named(word, "on-battery")) {
            const char* value = option_value(word, argc, argv, &index);
            if (value == nullptr) {
                return failed(result, WaylandOptionError::missing_value, argument);
            }
            if (is_named(word, "delay")) {
                if (!parse_frame_delay(value, &result.options.delay_microseconds)) {
                    return failed(result, WaylandOptionError::malformed_delay, value);
                }
            } else if (std::strcmp(value, "keep") == 0) {
                result.options.on_battery = OnBattery::keep;
            } else if (std::strcmp(value, "pause") == 0) {
                result.options.on_battery = OnBattery::pause;
            } else {
                return failed(result, WaylandOptionError::malformed_battery_rule, value);
            }
            continue;
        }
        // The rest are flags: a value is no part of them.
        if (word.value != nullptr) {
            return failed(result, WaylandOptionError::unknown_option, argument);
        }
        WaylandRole role = WaylandRole::window;
        if (names_role(word, &role)) {
            const bool fullscreen = role == WaylandRole::window;
            if (role_argument != nullptr &&
                (role != result.options.role || fullscreen != result.options.fullscreen)) {
                result.other = role_argument;
                return failed(result, WaylandOptionError::conflicting_roles, argument);
            }
            role_argument = argument;
            result.options.role = role;
            result.options.fullscreen = fullscreen;
        } else if (is_named(word, "fps")) {
            result.options.show_frame_rate = true;
        } else if (is_named(word, "help") || is_named(word, "h")) {
            result.options.help = true;
        } else {
            return failed(result, WaylandOptionError::unknown_option, argument);
        }
    }
    return result;
}

}  // namespace

WaylandOptionResult parse_wayland_options(int argc, const char* const* argv) {
    // --help is looked for as an option, where an option may be: not as a value, nor after "--".
    bool help = false;
    for (int index = 1; index < argc && std::strcmp(argv[index], "--") != 0; ++index) {
        OptionWord word{};
        if (read_option_word(argv[index], &word) && word.value == nullptr &&
            (is_named(word, "delay") || is_named(word, "on-battery"))) {
            ++index;  // its value
            continue;
        }
        help = help || asks_for_help(argv[index]);
    }
    if (help) {
        WaylandOptionResult result;
        result.options.help = true;
        return result;
    }
    return read_options(argc, argv);
}

void format_wayland_option_error(const WaylandOptionResult& result, const char* program,
                                 char* buffer, std::size_t size) {
    static_assert(longest_frame_delay == 10000000, "the delay's message names its limit");
    const char* culprit = result.culprit != nullptr ? result.culprit : "";
    const char* other = result.other != nullptr ? result.other : "";
    int written = 0;
    switch (result.error) {
        case WaylandOptionError::none:
            written = std::snprintf(buffer, size, "%s: no error", program);
            break;
        case WaylandOptionError::unknown_option:
            written = std::snprintf(buffer, size, "%s: unknown option '%s'", program, culprit);
            break;
        case WaylandOptionError::missing_value:
            written =
                std::snprintf(buffer, size, "%s: option '%s' needs a value", program, culprit);
            break;
        case WaylandOptionError::malformed_delay:
            written = std::snprintf(buffer, size,
                                    "%s: malformed delay '%s' for --delay (microseconds, 0 to "
                                    "10000000)",
                                    program, culprit);
            break;
        case WaylandOptionError::malformed_battery_rule:
            written = std::snprintf(buffer, size,
                                    "%s: malformed value '%s' for --on-battery (keep or pause)",
                                    program, culprit);
            break;
        case WaylandOptionError::unexpected_argument:
            written = std::snprintf(buffer, size, "%s: unexpected argument '%s'", program, culprit);
            break;
        case WaylandOptionError::conflicting_roles:
            written = std::snprintf(buffer, size,
                                    "%s: '%s' and '%s' cannot be combined (choose one of "
                                    "--fullscreen, --background and --overlay)",
                                    program, other, culprit);
            break;
    }
    if (written < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

void write_wayland_usage(std::FILE* stream, const char* program) {
    // Nothing useful is left to do when the stream cannot be written.
    static_cast<void>(std::fprintf(
        stream,
        "usage: %s [--fullscreen | --background | --overlay] [--delay MICROSECONDS] [--fps]\n"
        "       [--on-battery keep|pause]\n"
        "  (no role)             a window titled \"Vorlin\"; a key that types a character or\n"
        "                        closing the window ends it\n"
        "  --fullscreen          the window, full screen\n"
        "  --background          a live wallpaper: the background layer of every output; it\n"
        "                        stands still while a full-screen or maximized window covers\n"
        "                        an output, while the output is off and on battery\n"
        "  --overlay             a screensaver over every output, for an idle daemon such as\n"
        "                        swayidle; a key, a click or a move of the pointer ends it\n"
        "  --delay MICROSECONDS  time from one frame to the next (default 30000)\n"
        "  --fps                 show the frame rate in the top left corner\n"
        "  --on-battery keep     the background keeps moving on battery (pause: the default)\n"
        "  --help                show this and exit\n"
        "--background and --overlay need a compositor with the layer shell (sway and the other\n"
        "wlroots compositors, KDE Plasma); elsewhere use --fullscreen.\n",
        program));
}

#include "xscreensaver/saver_options.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "frame/option_words.h"

namespace {

constexpr std::uint64_t largest_window_id = 0xFFFFFFFFu;

OptionResult failed(OptionResult result, OptionError error, const char* culprit) {
    result.error = error;
    result.culprit = culprit;
    return result;
}

}  // namespace

bool parse_window_id(const char* text, std::uint32_t* id) {
    std::uint64_t value = 0;
    const bool hexadecimal = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool parsed = hexadecimal ? parse_unsigned(text + 2, 16, largest_window_id, &value)
                                    : parse_unsigned(text, 10, largest_window_id, &value);
    // 0 is None in X: it never names a window.
    if (!parsed || value == 0) {
        return false;
    }
    *id = static_cast<std::uint32_t>(value);
    return true;
}

OptionResult parse_saver_options(int argc, const char* const* argv,
                                 const char* environment_window) {
    OptionResult result;
    const bool variable_set = environment_window != nullptr && environment_window[0] != '\0';
    result.options.under_daemon = variable_set;

    bool window_option = false;
    bool root_option = false;
    bool background_option = false;
    const char* window_word = nullptr;  // the last --window-id or --root, for the error
    for (int index = 1; index < argc; ++index) {
        const char* argument = argv[index];
        OptionWord word{};
        if (!read_option_word(argument, &word)) {
            return failed(result, OptionError::unexpected_argument, argument);
        }
        if (is_named(word, "window-id") || is_named(word, "delay") ||
            is_named(word, "on-battery")) {
            const char* value = word.value;
            if (value == nullptr) {
                if (index + 1 >= argc) {
                    return failed(result, OptionError::missing_value, argument);
                }
                value = argv[++index];
            }
            if (is_named(word, "window-id")) {
                if (!parse_window_id(value, &result.options.window)) {
                    return failed(result, OptionError::malformed_window_id, value);
                }
                window_option = true;
                window_word = argument;
            } else if (is_named(word, "on-battery")) {
                if (std::strcmp(value, "pause") == 0) {
                    result.options.on_battery = OnBattery::pause;
                } else if (std::strcmp(value, "keep") == 0) {
                    result.options.on_battery = OnBattery::keep;
                } else {
                    return failed(result, OptionError::malformed_on_battery, value);
                }
            } else if (!parse_frame_delay(value, &result.options.delay_microseconds)) {
                return failed(result, OptionError::malformed_delay, value);
            }
            continue;
        }
        // The rest are flags: a value is no part of them.
        if (word.value != nullptr) {
            return failed(result, OptionError::unknown_option, argument);
        }
        if (is_named(word, "root")) {
            root_option = true;
            window_word = argument;
        } else if (is_named(word, "background")) {
            background_option = true;
        } else if (is_named(word, "fps")) {
            result.options.show_frame_rate = true;
        } else if (is_named(word, "help") || is_named(word, "h")) {
            result.options.help = true;
            return result;
        } else {
            return failed(result, OptionError::unknown_option, argument);
        }
    }

    if (background_option) {
        if (window_word != nullptr) {
            return failed(result, OptionError::background_with_window, window_word);
        }
        result.options.source = WindowSource::background;
        result.options.under_daemon = false;
    } else if (window_option) {
        // The settings' preview passes its own window and the variable too: the option wins,
        // and the variable is not read.
        result.options.source = WindowSource::named;
    } else if (variable_set) {
        if (!parse_window_id(environment_window, &result.options.window)) {
            return failed(result, OptionError::malformed_environment_window, environment_window);
        }
        result.options.source = WindowSource::named;
    } else if (root_option) {
        result.options.source = WindowSource::root;
    }
    return result;
}

void format_option_error(const OptionResult& result, const char* program, char* buffer,
                         std::size_t size) {
    static_assert(longest_frame_delay == 10000000, "the delay's message names its limit");
    const char* form = "%s: no error%.0s";
    switch (result.error) {
        case OptionError::none:
            break;
        case OptionError::unknown_option:
            form = "%s: unknown option '%s'";
            break;
        case OptionError::missing_value:
            form = "%s: option '%s' needs a value";
            break;
        case OptionError::malformed_window_id:
            form =
                "%s: malformed window id '%s' for --window-id (decimal, or 0x and hexadecimal "
                "digits)";
            break;
        case OptionError::malformed_environment_window:
            form =
                "%s: malformed window id '%s' in XSCREENSAVER_WINDOW (decimal, or 0x and "
                "hexadecimal digits)";
            break;
        case OptionError::malformed_delay:
            form = "%s: malformed delay '%s' for --delay (microseconds, 0 to 10000000)";
            break;
        case OptionError::malformed_on_battery:
            form = "%s: malformed value '%s' for --on-battery (pause or keep)";
            break;
        case OptionError::background_with_window:
            form = "%s: --background draws in windows of its own: '%s' cannot go with it";
            break;
        case OptionError::unexpected_argument:
            form = "%s: unexpected argument '%s'";
            break;
    }
    const char* culprit = result.culprit != nullptr ? result.culprit : "";
    if (std::snprintf(buffer, size, form, program, culprit) < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

void write_usage(std::FILE* stream, const char* program) {
    // Nothing useful is left to do when the stream cannot be written.
    static_cast<void>(std::fprintf(
        stream,
        "usage: %s [--window-id ID | --root | --background [--on-battery pause|keep]]\n"
        "          [--delay MICROSECONDS] [--fps]\n"
        "  --window-id ID        draw in the window ID (decimal, or 0x and hexadecimal)\n"
        "  --root                draw in the root window\n"
        "  --background          draw a ribbon on every monitor under all other windows\n"
        "  --on-battery WHAT     on battery the background pauses (default) or keeps moving\n"
        "  --delay MICROSECONDS  time from one frame to the next (default 30000)\n"
        "  --fps                 show the frame rate in the top left corner\n"
        "  --help                show this and exit\n"
        "Without --window-id the window named by XSCREENSAVER_WINDOW is used, then the\n"
        "root window with --root, else a window of its own titled \"Vorlin\".\n",
        program));
}

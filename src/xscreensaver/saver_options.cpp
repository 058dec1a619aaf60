/*
 * Turns the command line and the window variable into one OptionResult in two steps. While
 * read_option_line goes through the words, take_saver_option stores values and notes which window
 * options appeared; parse_saver_options then settles the source, so the order of different window
 * options does not affect it. A fault comes back as an OptionError with a culprit that points into
 * the caller's strings, so these must outlive the result until format_option_error has made the
 * text.
 */
#include "xscreensaver/saver_options.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "saver_rules/option_words.h"

namespace {

// X ids travel in 32 bits; this limit keeps the narrowing cast in parse_window_id from losing
// digits.
constexpr std::uint64_t largest_window_id = 0xFFFFFFFFu;

OptionResult failed(OptionResult result, OptionError error, const char* culprit) {
    result.error = error;
    result.culprit = culprit;
    return result;
}

// The saver's own options, in the order take_saver_option reads their indices.
enum class SaverOption : std::size_t { window_id, delay, on_battery, root, background, fps };
// The index into this table is cast to SaverOption, so a new option needs the same position in
// both, and a case in take_saver_option. The flag says whether the option takes a value.
const OptionName saver_option_names[] = {{"window-id", true},   {"delay", true},
                                         {"on-battery", true},  {"root", false},
                                         {"background", false}, {"fps", false}};
// "--" is no option, and reading stops at the first fault, or at --help if it comes first.
constexpr OptionLineRules saver_line_rules = {false, false};

// The line as read so far: the result, and the options whose precedence is settled at the end.
struct SaverLine {
    OptionResult result;
    // Flags, and not a source set at once, so that --root before --window-id and --root after it
    // give the same source.
    bool window_option = false;
    bool root_option = false;
    bool background_option = false;
    const char* window_word = nullptr;  // the last --window-id or --root, for the error
};

// The false reports the fault to read_option_line; parse_saver_options then meets
// OptionLineFault::option_value and returns the error as stored here.
bool refuse(SaverLine* line, OptionError error, const char* culprit) {
    line->result.error = error;
    line->result.culprit = culprit;
    return false;
}

bool take_saver_option(void* front_end, std::size_t option, const char* argument,
                       const char* value) {
    // This is the SaverLine that parse_saver_options hands to read_option_line; the cast holds
    // only while both name the same type.
    SaverLine* line = static_cast<SaverLine*>(front_end);
    SaverOptions& options = line->result.options;
    switch (static_cast<SaverOption>(option)) {
        case SaverOption::window_id:
            if (!parse_window_id(value, &options.window)) {
                return refuse(line, OptionError::malformed_window_id, value);
            }
            line->window_option = true;
            line->window_word = argument;
            break;
        case SaverOption::delay:
            if (!parse_frame_delay(value, &options.delay_microseconds)) {
                return refuse(line, OptionError::malformed_delay, value);
            }
            break;
        case SaverOption::on_battery:
            if (!parse_on_battery(value, &options.on_battery)) {
                return refuse(line, OptionError::malformed_on_battery, value);
            }
            break;
        case SaverOption::root:
            line->root_option = true;
            line->window_word = argument;
            break;
        case SaverOption::background:
            line->background_option = true;
            break;
        case SaverOption::fps:
            options.show_frame_rate = true;
            break;
    }
    return true;
}

}  // namespace

// Writes `id` only on success. For "0x2a" the two prefix characters are skipped and "2a" is read
// in base 16, giving 42; "42" is read in base 10 and gives the same id.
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
    SaverLine line;
    OptionResult& result = line.result;
    const bool variable_set = environment_window != nullptr && environment_window[0] != '\0';
    // Set before the line is read, so that a result with an error carries it too and main can wait
    // under the daemon where it would otherwise exit.
    result.options.under_daemon = variable_set;

    const OptionLine read =
        read_option_line(argc, argv, saver_option_names, std::size(saver_option_names),
                         saver_line_rules, take_saver_option, &line);
    // Help returns before the precedence is settled, so --background --root --help shows the usage
    // and no conflict error.
    if (read.help) {
        result.options.help = true;
        return result;
    }
    switch (read.fault) {
        case OptionLineFault::none:
            break;
        case OptionLineFault::unknown_option:
            return failed(result, OptionError::unknown_option, read.culprit);
        case OptionLineFault::missing_value:
            return failed(result, OptionError::missing_value, read.culprit);
        case OptionLineFault::unexpected_argument:
            return failed(result, OptionError::unexpected_argument, read.culprit);
        case OptionLineFault::option_value:
            return result;  // the error and its culprit as take_saver_option left them
    }

    const char* window_word = line.window_word;
    if (line.background_option) {
        // The flags make the conflict independent of order: --root --background and --background
        // --root both fail, with the --root word as culprit.
        if (window_word != nullptr) {
            return failed(result, OptionError::background_with_window, window_word);
        }
        result.options.source = WindowSource::background;
        // main passes this on to start_ending_watch, so it is cleared even if the variable happens
        // to be set in the session.
        result.options.under_daemon = false;
    } else if (line.window_option) {
        // The settings' preview passes its own window and the variable too: the option wins,
        // and the variable is not read.
        result.options.source = WindowSource::named;
    } else if (variable_set) {
        // Checked only when it decides the window: a malformed variable is no error beside
        // --window-id or --background, but it is one beside --root, which ranks below it.
        if (!parse_window_id(environment_window, &result.options.window)) {
            return failed(result, OptionError::malformed_environment_window, environment_window);
        }
        result.options.source = WindowSource::named;
    } else if (line.root_option) {
        result.options.source = WindowSource::root;
    }
    return result;
}

void format_option_error(const OptionResult& result, const char* program, char* buffer,
                         std::size_t size) {
    static_assert(longest_frame_delay == 10000000, "the delay's message names its limit");
    // The call below passes the program and the culprit whatever the error, so each form consumes
    // two strings; here %.0s takes the second and prints none of it.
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
    // A negative result means the formatting failed, and the buffer then becomes an empty string,
    // provided it has room for the terminator. A line too long for the buffer is cut and is no
    // failure.
    if (std::snprintf(buffer, size, form, program, culprit) < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

// The options, the default delay and the precedence are plain text here, so a change to
// saver_option_names or parse_saver_options has to be carried over by hand.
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

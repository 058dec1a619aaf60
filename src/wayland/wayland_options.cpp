/*
 * Turns the argument vector into a WaylandOptionResult, and a refused line into one message.
 * parse_wayland_options hands read_option_line the table of names and take_wayland_option as its
 * callback; a WaylandLine travels through the callback's untyped pointer and gathers the options.
 * Faults in a value or a choice of role are stored there, while faults in the shape of the line
 * come back in the OptionLine, and parse_wayland_options joins the two. Culprits stay pointers
 * into the arguments, so these must outlive the result.
 */
#include "wayland/wayland_options.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "saver_rules/option_words.h"

namespace {

// Works on its own copy of the result, so the options read before the fault go back to the caller
// along with the error.
WaylandOptionResult failed(WaylandOptionResult result, WaylandOptionError error,
                           const char* culprit) {
    result.error = error;
    result.culprit = culprit;
    return result;
}

// The program's own options, in the order take_wayland_option reads their indices.
enum class WaylandOption : std::size_t { delay, on_battery, background, overlay, fullscreen, fps };
// An entry's position is the index that take_wayland_option casts to WaylandOption, so both lists
// change together: "fps" stands at 5 and WaylandOption::fps is 5. The flag says that a value
// follows, and is true for just the two options whose cases read `value`.
const OptionName wayland_option_names[] = {{"delay", true},       {"on-battery", true},
                                           {"background", false}, {"overlay", false},
                                           {"fullscreen", false}, {"fps", false}};
// "--" ends the options, and --help wins wherever it stands.
constexpr OptionLineRules wayland_line_rules = {true, true};

// The line as read so far: the result, and the option that chose the role.
struct WaylandLine {
    WaylandOptionResult result;
    const char* role_argument = nullptr;  // the first option that chose a role
};

// Always returns false, so a case can record its fault and refuse the option in one statement.
bool refuse(WaylandLine* line, WaylandOptionError error, const char* culprit) {
    line->result.error = error;
    line->result.culprit = culprit;
    return false;
}

// A role, given again the same, is that role; two different ones are refused, naming both.
bool take_role(WaylandLine* line, WaylandRole role, bool fullscreen, const char* argument) {
    WaylandOptions& options = line->result.options;
    // The pointer, not options.role, tells whether a role was chosen: window is also the default,
    // and a first --background would otherwise clash with it. With --background --overlay the
    // second call finds role_argument set and the roles unequal, so `other` becomes --background
    // and the culprit --overlay.
    if (line->role_argument != nullptr &&
        (role != options.role || fullscreen != options.fullscreen)) {
        line->result.other = line->role_argument;
        return refuse(line, WaylandOptionError::conflicting_roles, argument);
    }
    line->role_argument = argument;
    options.role = role;
    options.fullscreen = fullscreen;
    return true;
}

// Called back for an option of the table; `front_end` is the WaylandLine that
// parse_wayland_options passed. True accepts the option, false refuses it with the error already
// stored.
bool take_wayland_option(void* front_end, std::size_t option, const char* argument,
                         const char* value) {
    WaylandLine* line = static_cast<WaylandLine*>(front_end);
    WaylandOptions& options = line->result.options;
    switch (static_cast<WaylandOption>(option)) {
        case WaylandOption::delay:
            if (!parse_frame_delay(value, &options.delay_microseconds)) {
                // The culprit is the value alone, as the message names --delay itself.
                return refuse(line, WaylandOptionError::malformed_delay, value);
            }
            break;
        case WaylandOption::on_battery:
            if (!parse_on_battery(value, &options.on_battery)) {
                return refuse(line, WaylandOptionError::malformed_battery_rule, value);
            }
            break;
        case WaylandOption::background:
            return take_role(line, WaylandRole::background, false, argument);
        case WaylandOption::overlay:
            return take_role(line, WaylandRole::overlay, false, argument);
        case WaylandOption::fullscreen:
            // --fullscreen is the window's.
            return take_role(line, WaylandRole::window, true, argument);
        case WaylandOption::fps:
            options.show_frame_rate = true;
            break;
    }
    return true;
}

}  // namespace

WaylandOptionResult parse_wayland_options(int argc, const char* const* argv) {
    WaylandLine line;
    const OptionLine read =
        read_option_line(argc, argv, wayland_option_names, std::size(wayland_option_names),
                         wayland_line_rules, take_wayland_option, &line);
    if (read.help) {
        // The usage, whatever else the line holds.
        WaylandOptionResult help;
        // Set on a fresh result, because main looks at the error before it looks at help: a fault
        // already stored in `line` would otherwise print an error in place of the usage.
        help.options.help = true;
        return help;
    }
    const WaylandOptionResult& result = line.result;
    switch (read.fault) {
        case OptionLineFault::none:
            break;
        case OptionLineFault::unknown_option:
            // Faults in the shape of the line are reported through `read`, so the error and
            // culprit are copied from there into the result.
            return failed(result, WaylandOptionError::unknown_option, read.culprit);
        case OptionLineFault::missing_value:
            return failed(result, WaylandOptionError::missing_value, read.culprit);
        case OptionLineFault::unexpected_argument:
            return failed(result, WaylandOptionError::unexpected_argument, read.culprit);
        case OptionLineFault::option_value:
            break;  // the error and its culprit as take_wayland_option left them
    }
    return result;
}

void format_wayland_option_error(const WaylandOptionResult& result, const char* program,
                                 char* buffer, std::size_t size) {
    // The limit is written out as digits in the message below, so a changed constant stops the
    // build until the text follows.
    static_assert(longest_frame_delay == 10000000, "the delay's message names its limit");
    // Passing a null pointer for %s is undefined, and both pointers are null in a result without a
    // fault.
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
    // A negative count means snprintf failed, so the buffer is made an empty string; with a size
    // of 0 there is no room even for the terminator.
    if (written < 0 && size > 0) {
        buffer[0] = '\0';
    }
}

// The whole text is a printf format with `program` for its one %s, so a percent sign added to it
// must be doubled.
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

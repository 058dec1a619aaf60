/*
 * Turns the command line into a SaverCommand and words the message for one that does not parse.
 * The option letter is settled first, then what may follow it: a handle after a colon, a handle in
 * the next argument, or nothing. A failure returns at once through bad() with a pointer to the
 * argument at fault, so argv must outlive the command.
 */
#include "windows_saver/saver_arguments.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Reads a whole decimal number from the text; false for an empty text, a character other than a
// digit, or a value beyond what a pointer holds.
bool read_window_number(const char* text, std::uintptr_t* number) {
    if (*text == '\0') {
        return false;
    }
    constexpr std::uintptr_t largest = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t value = 0;
    for (const char* digit = text; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') {
            return false;
        }
        const auto digit_value = static_cast<std::uintptr_t>(*digit - '0');
        // Tested before the multiplication, because unsigned arithmetic would wrap without notice.
        // If the largest value is 4294967295, then 429496729 may still take a 5, as (4294967295 -
        // 5) / 10 is 429496729, but not a 6, which lowers the limit to 429496728.
        if (value > (largest - digit_value) / 10u) {
            return false;
        }
        value = value * 10u + digit_value;
    }
    *number = value;
    return true;
}

SaverCommand bad(const char* argument) {
    return {SaverMode::bad, 0, argument};
}

}  // namespace

SaverCommand parse_saver_arguments(int argc, const char* const* argv) {
    if (argc < 2) {
        return {SaverMode::settings, 0, nullptr};
    }
    const char* const option = argv[1];
    if ((option[0] != '/' && option[0] != '-') || option[1] == '\0') {
        return bad(option);
    }
    SaverMode mode = SaverMode::bad;
    switch (option[1]) {
        case 's':
        case 'S':
            mode = SaverMode::full_screen;
            break;
        case 'p':
        case 'P':
            mode = SaverMode::preview;
            break;
        case 'c':
        case 'C':
            mode = SaverMode::settings;
            break;
        default:
            return bad(option);
    }
    const char* const rest = option + 2;
    if (*rest != '\0' && *rest != ':') {
        return bad(option);  // a longer word, such as /screen
    }

    // The full screen takes no handle.
    if (mode == SaverMode::full_screen) {
        if (*rest != '\0') {
            return bad(option);
        }
        return argc == 2 ? SaverCommand{mode, 0, nullptr} : bad(argv[2]);
    }

    std::uintptr_t window = 0;
    // Index of the first argument not yet used: 2 after `/p:123`, 3 after `/p 123`. Whatever
    // stands there makes the command bad, so `/p 123 x` names `x`.
    int next = 2;
    if (*rest == ':') {
        // A colon with nothing after it fails here too, since an empty number is refused.
        if (!read_window_number(rest + 1, &window)) {
            return bad(option);
        }
    } else if (argc > 2) {
        if (!read_window_number(argv[2], &window)) {
            return bad(argv[2]);
        }
        next = 3;
    } else if (mode == SaverMode::preview) {
        return bad(option);  // a preview needs the window to draw in
    }
    return argc == next ? SaverCommand{mode, window, nullptr} : bad(argv[next]);
}

void describe_bad_argument(const char* argument, char* text, std::size_t size) {
    if (size == 0) {
        return;
    }
    const int written = std::snprintf(
        text, size,
        "Vorlin does not understand \"%s\".\n\n"
        "As a screensaver it takes /s to run full screen, /p followed by a window handle to "
        "draw a preview in that window, and /c, or nothing, for its settings.",
        argument);
    // A text that is too long is cut and terminated by snprintf itself; a negative result means it
    // failed, and the buffer is then emptied so that it still holds a string.
    if (written < 0) {
        text[0] = '\0';
    }
}

/*
 * Checks stored registry values against their ranges, and converts between a frame delay, its
 * slider position and the rate shown for it. Each stored value is judged by itself, so a bad one
 * does not discard the other.
 */
#include "windows_saver/saver_settings.h"

#include <cstdint>
#include <cstdio>

const char settings_key[] = "Software\\Vorlin";
const char frame_delay_value[] = "FrameDelay";
const char show_frame_rate_value[] = "ShowFrameRate";

namespace {

bool is_dword(const StoredValue& value) {
    return value.present && value.type == stored_dword_type && value.size == 4;
}

std::int64_t within_slider(std::int64_t delay) {
    if (delay < fastest_frame_delay) {
        return fastest_frame_delay;
    }
    return delay > slowest_frame_delay ? slowest_frame_delay : delay;
}

}  // namespace

SaverSettings settings_from_stored(const StoredValue& frame_delay,
                                   const StoredValue& show_frame_rate) {
    SaverSettings settings;
    if (is_dword(frame_delay) && frame_delay.number >= fastest_frame_delay &&
        frame_delay.number <= slowest_frame_delay) {
        settings.frame_delay = frame_delay.number;
    }
    if (is_dword(show_frame_rate) && show_frame_rate.number <= 1) {
        settings.show_frame_rate = show_frame_rate.number == 1;
    }
    return settings;
}

int slider_position(std::int64_t frame_delay) {
    // Subtracting from the sum of the ends mirrors the range, so the same formula undoes itself:
    // 30000 gives 110000 - 30000 = 80000, and 80000 gives 30000 back.
    return static_cast<int>(fastest_frame_delay + slowest_frame_delay - within_slider(frame_delay));
}

std::int64_t delay_at_slider_position(int position) {
    return fastest_frame_delay + slowest_frame_delay - within_slider(position);
}

void describe_frame_rate(std::int64_t frame_delay, char* text, std::size_t size) {
    if (size == 0) {
        return;
    }
    const std::int64_t delay = within_slider(frame_delay);
    // Adding half the delay rounds to the nearest: for 15000, (1000000 + 7500) / 15000 = 67. The
    // clamped delay cannot be 0 as divisor.
    const std::int64_t rate = (1000000 + delay / 2) / delay;
    if (std::snprintf(text, size, "%lld frames a second", static_cast<long long>(rate)) < 0) {
        text[0] = '\0';
    }
}

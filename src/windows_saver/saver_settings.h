#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/frame_deadline.h"

// The screensaver's two settings, as the settings dialog (/c) keeps them in the registry and
// the full screen (/s) and the preview (/p) read them: the frame rate, as the delay from one
// frame to the next, and whether the frame rate is shown in the corner. The same two as the
// XScreenSaver saver's, with its slider's range, except that the slider's fast end stops at a
// sane rate rather than at no delay at all (no pacing: a busy processor for nothing). Pure
// computation: reading a stored value and the slider's arithmetic run as unit tests.

// Where they are kept: HKEY_CURRENT_USER\Software\Vorlin, two REG_DWORD values.
extern const char settings_key[];
extern const char frame_delay_value[];      // microseconds from one frame to the next
extern const char show_frame_rate_value[];  // 1 to show the frame rate, 0 not to

// The slider's ends, as delays: 10 to 100 frames a second.
constexpr std::int64_t slowest_frame_delay = 100000;
constexpr std::int64_t fastest_frame_delay = 10000;

struct SaverSettings {
    std::int64_t frame_delay = default_frame_delay;
    bool show_frame_rate = false;
};

// A registry value as it was read: whether it exists, its type, its size in bytes and its first
// four bytes as a little-endian number (what a REG_DWORD holds).
struct StoredValue {
    bool present;
    std::uint32_t type;
    std::uint32_t size;
    std::uint32_t number;
};

// The registry's code for REG_DWORD, the only type either value is kept as.
constexpr std::uint32_t stored_dword_type = 4;

// The settings from the two values. A value that is missing, of another type or size, or out
// of its range (a delay beyond the slider's ends, a flag other than 0 or 1) counts as not set:
// that setting has its default.
SaverSettings settings_from_stored(const StoredValue& frame_delay,
                                   const StoredValue& show_frame_rate);

// The slider runs from its slow end on the left to its fast end on the right, so its position
// is the delay turned round: slowest_frame_delay at the left end, fastest_frame_delay at the
// right. Positions are in microseconds, fastest_frame_delay to slowest_frame_delay; anything
// beyond an end is taken as that end, either way.
int slider_position(std::int64_t frame_delay);
std::int64_t delay_at_slider_position(int position);

// The figure beside the slider, "33 frames a second", rounded to a whole number; always
// terminated.
void describe_frame_rate(std::int64_t frame_delay, char* text, std::size_t size);

/*
 * Decides from plain flags whether and why a background stands still, whether a window covers its
 * output, and which battery rule a word names.
 */
#include "saver_rules/standing_still.h"

#include <cstring>

StillReason standing_still_reason(const BackgroundView& view) {
    if (view.covered) {
        return StillReason::covered;
    }
    if (view.output_off) {
        return StillReason::output_off;
    }
    if (view.saver_active) {
        return StillReason::saver_active;
    }
    // Running on battery is not enough by itself: under the keep rule this falls through to
    // moving.
    if (view.on_battery && view.battery_rule == OnBattery::pause) {
        return StillReason::on_battery;
    }
    return StillReason::moving;
}

bool covers_output(const WindowOnOutput& window) {
    return window.on_output && !window.minimized && (window.fullscreen || window.maximized);
}

bool parse_on_battery(const char* text, OnBattery* rule) {
    if (std::strcmp(text, "pause") == 0) {
        *rule = OnBattery::pause;
    } else if (std::strcmp(text, "keep") == 0) {
        *rule = OnBattery::keep;
    } else {
        // The rule keeps its earlier value when the word is refused.
        return false;
    }
    return true;
}

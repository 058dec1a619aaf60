#pragma once

// When a moving background (a live wallpaper) stands still: it draws no frames while nobody can
// see it or while the machine should save its power, and moves again when that ends. Pure, for
// every front end that draws a background (Wayland outputs, X monitors), each output or monitor
// on its own. The screensaver never stands still: it is what is seen.

enum class OnBattery {
    pause,  // stand still while the system runs on battery (the default)
    keep,   // keep moving (--on-battery=keep)
};

// --on-battery's value as every front end takes it: "pause" or "keep", nothing else.
bool parse_on_battery(const char* text, OnBattery* rule);

// What the front end knows of one output or monitor, each false where the window system does not
// tell.
struct BackgroundView {
    bool covered;       // a full-screen or maximized window covers it
    bool output_off;    // the output is powered off (its screen blank)
    bool saver_active;  // the screen saver (or a lock screen) shows over it
    bool on_battery;    // the system runs on battery
    OnBattery battery_rule;
};

// Why a background stands still, the first that holds in this order; `moving` when none does.
enum class StillReason {
    moving,
    covered,
    output_off,
    saver_active,
    on_battery,
};

StillReason standing_still_reason(const BackgroundView& view);

inline bool stands_still(const BackgroundView& view) {
    return standing_still_reason(view) != StillReason::moving;
}

// What the window system says of one window, for whether it covers an output.
struct WindowOnOutput {
    bool on_output;  // it is shown on that output (in part or whole)
    bool fullscreen;
    bool maximized;
    bool minimized;
};

// A window covers the output it is on when it is full screen or maximized and not minimized.
bool covers_output(const WindowOnOutput& window);

#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// What --fps adds to a frame: the measured frame rate, "30.0 fps", in white in the top left
// corner, in the X server's "fixed" font.

// Turns the font's printable ASCII characters into display lists of the current context.
// Returns false if the server has no such font.
bool prepare_frame_rate_overlay(Display* display);

// Counts the frame about to be presented at `now` and draws the latest figure over it, into
// the back buffer before the swap. Leaves the render state as it found it.
void draw_frame_rate_overlay(int width, int height, std::int64_t now);

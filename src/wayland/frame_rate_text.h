#pragma once

#include <cstdint>

#include "saver_rules/frame_rate_meter.h"

// What --fps adds to a frame: the measured frame rate, "30.0 fps", in white in the top left
// corner, in a small built-in font (a Wayland client has no server fonts), its pixels as large
// as the output's scale asks, so the text is the same size on every output.

// Counts the frame about to be presented at `now` on the meter of its surface (each output has
// its own) and draws the latest figure over it, into the back buffer before the swap, on a buffer
// of `width` by `height` pixels at `scale`. Leaves the render state as it found it.
void draw_frame_rate_text(FrameRateMeter* meter, int width, int height, int scale,
                          std::int64_t now);

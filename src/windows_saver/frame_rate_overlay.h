#pragma once

#include <windows.h>

#include <cstdint>

// The frame rate over the picture when the setting "Show frame rate" is on: "33.3 fps", the
// frame layer's measured figure, in white in the top left corner of each of the saver's windows,
// as the XScreenSaver saver shows it with --fps. Each GL window has its own figure and its own
// font lists, in its own context.

// Counts the frame of GL window `number` about to be presented at `now` and draws that window's
// latest figure over it, into the back buffer before the swap; its context must be current, on
// `device`. The first call for a window makes its font lists. Leaves the render state as it found
// it.
void draw_frame_rate_overlay(int number, HDC device, int width, int height, std::int64_t now);

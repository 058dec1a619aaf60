#pragma once

#include <cstdint>

// The full screen draws a ribbon of its own on every monitor, each in a window the size of its
// monitor (so at that monitor's aspect) and from a seed of its own, so that no two monitors show
// the same path and none is cut by a bezel. Pure computation.

// Ribbons, each with its window, GL context and simulation, are kept in static storage for this
// many monitors. Monitors beyond it (in the order Windows lists them) are covered by a black
// window that ends the saver on input like the others, with no ribbon.
constexpr int most_monitors = 16;

// The offset added to the clock's seconds for the ribbon of the monitor whose top left corner is
// at `left`, `top` in the virtual screen: both coordinates' 16 low bits side by side. Two
// monitors at different places get different offsets (the virtual screen's coordinates stay
// within 16 bits), the same monitor gets the same one whatever order Windows lists them in, and
// the primary monitor, always at 0,0, gets 0: the seed of the preview and of the program
// started in the same second. Monitors that show the same place (a clone) show the same ribbon.
std::uint32_t monitor_seed_offset(int left, int top);

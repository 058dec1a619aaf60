#pragma once

#include <cstdint>

// What each saver adds to the clock's whole seconds for its seed. The daemon starts one saver
// per monitor, all in the same second: on several X screens each in the root window of its
// screen, and on several monitors of one screen each in a window of its own at its monitor's
// position. The screen's number and the window's position on that screen together tell them
// apart, so each monitor draws its own path.
//
// The offset is x + 65536 y + screen, modulo 2^32: 0 for the root window of the first screen, as
// for the program, and a different offset for every monitor of any usual layout. (Two windows
// on one screen at the same position draw the same path if started in the same second; so
// would a monitor one or two pixels across from another on the next screen, which no layout
// has.)
std::uint32_t window_position_seed_offset(int screen, int x, int y);

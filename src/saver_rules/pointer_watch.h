#pragma once

// Whether the pointer has moved far enough to end a full-screen saver (the Windows saver's
// window, the Wayland saver's overlay). Windows (and Wine) send a move at the unmoved position
// when the window appears, and may send more without any movement, and a Wayland compositor
// sends the position at which the pointer enters a surface; so the first position seen is
// remembered and only a move beyond a few pixels from it counts, which also lets a table or a
// shaky hand nudge the mouse without ending it.

// How far, in pixels along either axis, the pointer may stray from its first position.
constexpr int pointer_move_limit = 5;

struct PointerWatch {
    bool seen;  // false until the first position
    int first_x;
    int first_y;
};

// Takes the position of a move, in the coordinates of the first: true when it is more than the
// limit away from the first position along either axis. The first position itself never is.
bool pointer_moved_away(PointerWatch& watch, int x, int y);

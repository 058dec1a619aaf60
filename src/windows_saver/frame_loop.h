#pragma once

#include <windows.h>

// Runs the saver in its window, whose GL context is current, until the quit message: the fixed
// render state and the simulation's start, then frames a frame delay apart, with the window's
// messages handled between them and while the loop sleeps, so input ends it at once. A preview
// also ends when its parent is gone, and follows the parent's size. Returns the exit status: that
// of the quit message, or 0 when the parent is gone.
int run_frames(HWND window, HWND preview_parent);

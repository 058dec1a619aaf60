#pragma once

#include <cstdint>

// Which outputs a full-screen or maximized window covers, as the compositor's list of windows
// (zwlr_foreign_toplevel_manager_v1, sway and the other wlroots compositors) tells it: the live
// background stands still there. Where the compositor offers no such list, nothing is covered.

// Starts listening to the list, if the compositor offers it. Call once the globals are known.
void start_window_cover();

// The outputs covered now, a bit for each slot of the output table.
std::uint32_t covered_outputs();

// The output in `slot` went away: no window is on it any more (a new output may take the slot).
void forget_output_of_windows(int slot);

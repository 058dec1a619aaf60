#pragma once

#include <windows.h>

#include <cstdint>

#include "windows_saver/monitor_ribbons.h"

// The saver's windows. All of them end the saver by posting the quit message (see frame_loop.h).

// The full screen's windows that draw a ribbon: one per monitor, each with its monitor's seed.
struct FullScreenWindows {
    int count;
    HWND windows[most_monitors];
    std::uint32_t seed_offsets[most_monitors];
};

// A topmost popup titled "Vorlin" over each monitor, exactly its area, with the pointer hidden:
// the first most_monitors that Windows lists get a ribbon each (in `ribbons`), any beyond them a
// black window without one. A key (Shift alone too), a click, the wheel, a move of the pointer
// beyond a few pixels from its first position (counted on the whole virtual screen, whichever
// window it is over), or another program taking the foreground, on any of them, ends the saver.
// False if no window could be made.
bool open_full_screen_windows(HINSTANCE instance, FullScreenWindows* ribbons);

// Makes a full-screen window one that draws no ribbon, black, as those beyond the last ribbon
// are (for a window whose GL could not be started).
void leave_blank(HWND window);

// A child of `parent` at the parent's client size, for the preview in the screensaver settings.
// It sends its parent no notification as it is made (WS_EX_NOPARENTNOTIFY), so a parent that does
// not handle its messages at once cannot hold the preview up. Input goes on to the parent's
// dialog; the saver ends when the window is destroyed, as it is with its parent. Null if the
// window cannot be made.
HWND open_preview_window(HINSTANCE instance, HWND parent);

// Gives the preview window its parent's client size if that has changed.
void follow_parent_size(HWND preview, HWND parent);

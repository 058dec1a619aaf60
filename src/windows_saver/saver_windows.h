#pragma once

#include <windows.h>

// The saver's two windows. Both end the saver by posting the quit message (see frame_loop.h).

// A topmost popup titled "Vorlin" over the whole virtual screen, every monitor, with the
// pointer hidden. A key (Shift alone too), a click, the wheel, a move of the pointer beyond a few
// pixels from its first position, or another program taking the foreground ends the saver.
// Null if the window cannot be made.
HWND open_full_screen_window(HINSTANCE instance);

// A child of `parent` at the parent's client size, for the preview in the screensaver settings.
// Input goes on to the parent's dialog; the saver ends when the window is destroyed, as it is
// with its parent. Null if the window cannot be made.
HWND open_preview_window(HINSTANCE instance, HWND parent);

// Gives the preview window its parent's client size if that has changed.
void follow_parent_size(HWND preview, HWND parent);

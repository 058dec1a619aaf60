#pragma once

#include <windows.h>

// The settings dialog that /c opens: "Frame rate", a slider from Low (10 frames a second) to High
// (100), with its figure beside it, and "Show frame rate", a check box; OK keeps them in the
// registry (settings_store.h), Cancel, Escape or closing the dialog keeps what was there. The
// dialog is modal to `owner` (may be null), which it disables while it is open, as Windows'
// screensaver settings expect of the window they hand over. Returns the saver's exit status: 0
// once the dialog is closed either way, 1 if it could not be opened.
int run_settings_dialog(HINSTANCE instance, HWND owner);

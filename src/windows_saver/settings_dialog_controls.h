// The settings dialog's resource and its controls' numbers, shared by the dialog's template in
// vorlin_scr.rc.in and its procedure in settings_dialog.cpp. Only #define lines, which the
// resource compiler reads as well.
#pragma once

#define VORLIN_SETTINGS_DIALOG 100
#define VORLIN_FRAME_RATE_SLIDER 101
#define VORLIN_FRAME_RATE_FIGURE 102
#define VORLIN_SHOW_FRAME_RATE 103

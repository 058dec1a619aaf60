/*
 * Runs the modal settings dialog from start to exit status. Opening it loads the stored settings
 * into the controls, and from then on the controls alone hold the user's choice: each slider move
 * rewrites the figure, and OK reads slider and check box back and saves them. The dialog closes on
 * OK only once the save has succeeded, while Cancel closes it without writing.
 */
#include "windows_saver/settings_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "windows_saver/saver_settings.h"
#include "windows_saver/settings_dialog_controls.h"
#include "windows_saver/settings_store.h"

namespace {

char figure_text[64];

void show_figure(HWND dialog, std::int64_t frame_delay) {
    describe_frame_rate(frame_delay, figure_text, sizeof figure_text);
    SetDlgItemTextA(dialog, VORLIN_FRAME_RATE_FIGURE, figure_text);
}

std::int64_t slider_delay(HWND dialog) {
    const LRESULT position =
        SendDlgItemMessageA(dialog, VORLIN_FRAME_RATE_SLIDER, TBM_GETPOS, 0, 0);
    return delay_at_slider_position(static_cast<int>(position));
}

void fill_settings_controls(HWND dialog, const SaverSettings& settings) {
    HWND slider = GetDlgItem(dialog, VORLIN_FRAME_RATE_SLIDER);
    // The range in microseconds, turned round (saver_settings.h); a step of the arrow keys is a
    // millisecond, a page ten, with a tick every ten.
    SendMessageA(slider, TBM_SETRANGEMIN, FALSE, slider_position(slowest_frame_delay));
    // Each end has its own message because TBM_SETRANGE packs both into 16-bit halves, too small
    // for 100000.
    SendMessageA(slider, TBM_SETRANGEMAX, FALSE, slider_position(fastest_frame_delay));
    SendMessageA(slider, TBM_SETLINESIZE, 0, 1000);
    SendMessageA(slider, TBM_SETPAGESIZE, 0, 10000);
    SendMessageA(slider, TBM_SETTICFREQ, 10000, 0);
    // Set after the range, since the slider clamps a position to the range it has at that moment.
    // A delay of 20000 (50 frames a second) becomes position 90000.
    SendMessageA(slider, TBM_SETPOS, TRUE, slider_position(settings.frame_delay));
    // TBM_SETPOS sends no WM_HSCROLL, so the first figure is written here.
    show_figure(dialog, settings.frame_delay);
    CheckDlgButton(dialog, VORLIN_SHOW_FRAME_RATE,
                   settings.show_frame_rate ? BST_CHECKED : BST_UNCHECKED);
}

void keep_settings(HWND dialog) {
    SaverSettings chosen;
    chosen.frame_delay = slider_delay(dialog);
    chosen.show_frame_rate = IsDlgButtonChecked(dialog, VORLIN_SHOW_FRAME_RATE) == BST_CHECKED;
    if (!save_saver_settings(chosen)) {
        // The dialog stays open: the user may try again or cancel.
        MessageBoxA(dialog, "Vorlin could not keep its settings in the registry.", "Vorlin",
                    MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK settings_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM /*unused*/) {
    switch (message) {
        case WM_INITDIALOG:
            fill_settings_controls(dialog, load_saver_settings());
            return TRUE;  // the focus to the first control, the slider
        case WM_HSCROLL:
            // The position is asked of the slider: the one in wparam has only 16 bits and comes
            // only with thumb drags.
            show_figure(dialog, slider_delay(dialog));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK:
                    keep_settings(dialog);
                    return TRUE;
                case IDCANCEL:  // Cancel, Escape and the close box
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

int run_settings_dialog(HINSTANCE instance, HWND owner) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_BAR_CLASSES;  // the slider
    // Registers the slider's window class, without which the dialog's template could not be
    // created.
    InitCommonControlsEx(&controls);
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(VORLIN_SETTINGS_DIALOG),
                                           owner, settings_procedure, 0);
    // DialogBoxParamA's own failures; IDOK (1) and IDCANCEL (2) cannot be mistaken for them.
    if (result == -1 || result == 0) {
        MessageBoxA(owner, "Vorlin could not open its settings.", "Vorlin", MB_OK | MB_ICONERROR);
        return 1;
    }
    return 0;
}

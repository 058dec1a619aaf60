#!/usr/bin/env bash
# The Windows program under Wine, in its own X server and its own Wine prefix: its manifest's
# per-monitor DPI awareness, as Windows reads it; its window, the pink ribbon on black that
# moves, keys without a character ignored, a character key and closing the window through a
# window manager ending it with status 0; a failure of the toolkit shown in a message box.
# Usage: wine_test.sh VORLIN_EXE SAVER_TEST_HOST
#
# Under Wine the program inherits DISPLAY, which freeglut on Windows takes for a display name; it
# cannot open a device context by that name and says so once at start-up (see
# expect_only_display_warning). On Windows DISPLAY is not set and nothing is printed, which the
# run with DISPLAY removed from the program's environment shows.
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/window_manager.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
host=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -f "$exe" ] || fail "no program at $1"
[ -f "$host" ] || fail "no test host at $2"
require_tools wine wineboot wineserver winepath xwd convert compare

xserver_start
wine_prefix_start

# --- The manifest, as Windows reads it before the program starts (the test host reads it).
expect_dpi_aware_manifest "$host" "$exe" "the program"

# freeglut's message about the display name, exactly, once; nothing else may be on stderr or
# stdout. Wine's console output ends lines with CRLF.
expect_only_display_warning() {
    [ ! -s "$WORK/stdout" ] || fail "the program wrote to stdout: $(head -c 200 "$WORK/stdout")"
    local warnings others
    warnings=$(tr -d '\r' <"$WORK/stderr" | grep -c -x \
        -e "freeglut ([^)]*vorlin\.exe): fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect" \
        -e "This is quite likely caused by a bad '-display' parameter")
    others=$(tr -d '\r' <"$WORK/stderr" | grep -v -x \
        -e "freeglut ([^)]*vorlin\.exe): fgPlatformInitialize: CreateDC failed, Screen size info may be incorrect" \
        -e "This is quite likely caused by a bad '-display' parameter")
    [ -z "$others" ] || fail "the program wrote to stderr: $(head -c 300 <<<"$others")"
    [ "$warnings" -le 2 ] || fail "freeglut's display warning came $warnings lines, not once"
}

# --- The picture, and keys, without a window manager.
program_start_default_window wine "$exe"
pass "a window titled Vorlin at 300x300"
expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 3 300 300 300
program_running || fail "the program ended while it drew"
pass "a pink ribbon on black that moves"

for key in Left Right Up Down F1 F5 F12; do
    press_key "$WINDOW" "$key"
    sleep 0.3
    program_running || fail "key $key ended the program"
done
screenshot "$WINDOW" "$WORK/after_keys.png"
changed=$(differing_pixels "$WORK/second.png" "$WORK/after_keys.png")
[ "$changed" -ge 100 ] || fail "only $changed pixels changed after the keys: the program stopped drawing"
pass "arrows and F-keys leave it running and drawing"

key_ends_program "$WINDOW" q
expect_only_display_warning
pass "q ends it with status 0; stderr holds only freeglut's display warning"

program_start_default_window wine "$exe"
key_ends_program "$WINDOW" Escape
expect_only_display_warning
pass "Escape ends it with status 0"

# As on Windows, where DISPLAY is not set: cmd clears it for the program, and the program is
# silent. cmd passes the program's exit status on.
program_start wine cmd /c "set DISPLAY=&& $(winepath -w "$exe")"
window_wait
# Drawing: its frames, and the keys between them, have begun.
wait_for_pink_on_black 20 screenshot "$WINDOW" "$WORK/no_display.png" 300 300 1 >/dev/null
key_ends_program "$WINDOW" Return
expect_silent_program
pass "without DISPLAY in its environment it prints nothing; Return ends it with status 0"

# --- Closing through a window manager.
# wmctrl -c asks openbox to close the window, and openbox sends WM_DELETE_WINDOW, which Wine
# hands to the program as a Windows close request; freeglut's default is to end the program.
window_manager_start
program_start_default_window wine "$exe"
window_managed_wait "$WINDOW"
wait_for_pink_on_black 20 screenshot "$WINDOW" "$WORK/managed.png" 300 300 1 >/dev/null
program_running || fail "the program ended before the window was closed"
wmctrl -i -c "$WINDOW"
program_wait_exit 5 || fail "closing the window did not end the program within 5 s"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "closing the window ended it with status $PROGRAM_STATUS"
expect_only_display_warning
pass "closing the window through the window manager ends it with status 0"

# --- A failure of the toolkit: vorlin.exe is a GUI program with no console, so freeglut's
# message goes to a message box titled Vorlin (the test host reads its texts), and closing the
# box ends the program with freeglut's status 1. Nothing is printed.
program_start wine "$exe" -display
timeout 20 wine "$host" message-box >"$WORK/box.txt" 2>/dev/null ||
    fail "-display with no name: no message box titled Vorlin: $(tr -d '\r' <"$WORK/box.txt")"
tr -d '\r' <"$WORK/box.txt" | grep -qF 'text: -display parameter must be followed by display name' ||
    fail "the message box does not give freeglut's message: $(tr -d '\r' <"$WORK/box.txt" | tr '\n' ';')"
window_wait
press_key "$WINDOW" Return
program_wait_exit 5 || fail "Return did not close the message box within 5 s"
[ "$PROGRAM_STATUS" -eq 1 ] || fail "closing the message box ended the program with $PROGRAM_STATUS, not 1"
[ ! -s "$WORK/stdout" ] && [ ! -s "$WORK/stderr" ] ||
    fail "the program printed: $(head -c 300 "$WORK/stdout" "$WORK/stderr")"
pass "-display with no name: freeglut's message in a box titled Vorlin; Return ends it with status 1, nothing printed"

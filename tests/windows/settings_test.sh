#!/usr/bin/env bash
# The screensaver's settings under Wine, as a user meets them: /c opens a dialog owned by the
# window it is given (or the one in front), which it disables while open; "Frame rate" is a
# slider from Low (10 frames a second) to High (100, not unpaced), "Show frame rate" a check
# box; the keyboard works them; OK keeps both under HKEY_CURRENT_USER\Software\Vorlin, Escape
# keeps what was there. /s and /p read them: the pace (counted by the saver's test build) and the
# figure in the corner; bad or missing values are the defaults.
# Usage: settings_test.sh VORLIN_SCR VORLIN_READBACK_SCR SAVER_TEST_HOST
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
scr=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readback=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
host=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
for file in "$scr" "$readback" "$host"; do
    [ -f "$file" ] || fail "no $file"
done
require_tools wine winepath xwd convert

screen_width=640 screen_height=480
xserver_start "${screen_width}x${screen_height}x24"
wine_prefix_start
key='HKCU\Software\Vorlin'

# What the dialog shows, into $WORK/dialog.txt, and its X window into DIALOG.
read_dialog() {
    timeout 20 wine "$host" dialog 2>/dev/null | tr -d '\r' >"$WORK/dialog.txt" ||
        fail "no dialog titled Vorlin: $(cat "$WORK/dialog.txt")"
    DIALOG=$(window_search_wait 10 '^Vorlin$')
    [ -n "$DIALOG" ] || fail "the dialog has no visible window"
}

# Fails unless the dialog shows each of the lines given.
expect_dialog() {
    local line
    for line in "$@"; do
        grep -qxF -- "$line" "$WORK/dialog.txt" ||
            fail "the dialog does not show '$line': $(tr '\n' ';' <"$WORK/dialog.txt")"
    done
}

# The registry key's values as "NAME TYPE DATA" lines, or nothing when there is no key.
stored_settings() {
    timeout 20 wine reg query "$key" 2>/dev/null | tr -d '\r' | awk 'NF == 3 {print $1, $2, $3}' | sort
}

# Starts the saver through the host, whose window is its owner: ARGUMENTS with {} for the
# host's handle. The dialog must come, owned by the host's window, which it disables.
open_dialog() {
    program_start wine "$host" owner "$(winepath -w "$scr")" "$@"
    owner=$(host_line '^host [0-9]+$' 20) || exit 1  # host_line has said why
    owner=${owner#host }
    read_dialog
    expect_dialog "owner $owner" "text: Frame rate" "text: Low" "text: High" \
        "text: Show frame rate" "text: OK" "text: Cancel"
    host_line '^host disabled$' 5 >/dev/null
}

# KEY closes the dialog: the saver ends with status 0 and its owner is enabled again.
close_dialog_with() {
    press_key "$DIALOG" "$1"
    host_line '^saver ended with' 10 >/dev/null
    tr -d '\r' <"$WORK/stdout" | grep -qx 'saver ended with 0' ||
        fail "$1 in the dialog: $(tr -d '\r' <"$WORK/stdout" | tail -n 1)"
    tr -d '\r' <"$WORK/stdout" | grep -qx 'host enabled' || fail "$1: the owner stays disabled"
    program_wait_exit 5 || fail "the host did not end"
}

# --- Nothing stored: the defaults; the slider's ends; Escape keeps nothing.
open_dialog '/c:{}'
expect_dialog "slider 80000 in 10000..100000" "text: 33 frames a second" "check off"
pass "/c:HANDLE: a dialog owned by that window, which it disables; 33 frames a second, the frame rate not shown"
press_key "$DIALOG" End
read_dialog
expect_dialog "slider 100000 in 10000..100000" "text: 100 frames a second"
press_key "$DIALOG" Home
read_dialog
expect_dialog "slider 10000 in 10000..100000" "text: 10 frames a second"
pass "the slider's keys: End is High, 100 frames a second (no unpaced end); Home is Low, 10"
close_dialog_with Escape
[ -z "$(stored_settings)" ] || fail "Escape stored: $(stored_settings | tr '\n' ';')"
pass "Escape closes it, the owner enabled again, nothing stored"

# --- The keyboard sets both; Return is OK and stores them.
open_dialog /c '{}'
# Towards High: Page Down a page (10 ms less), Right a step (1 ms less).
press_key "$DIALOG" Home
press_key "$DIALOG" Next
press_key "$DIALOG" Right
press_key "$DIALOG" Tab
press_key "$DIALOG" space
read_dialog
expect_dialog "slider 21000 in 10000..100000" "text: 11 frames a second" "check on"
close_dialog_with Return
stored=$(stored_settings)
[ "$stored" = $'FrameDelay REG_DWORD 0x15ba8\nShowFrameRate REG_DWORD 0x1' ] ||
    fail "after OK the registry holds: $(tr '\n' ';' <<<"$stored")"
pass "/c HANDLE: Home, Page Down, Right, Tab, Space and Return store FrameDelay 89000 and ShowFrameRate 1"

# --- No argument: owned by the window in front; it shows what is stored.
open_dialog
expect_dialog "slider 21000 in 10000..100000" "text: 11 frames a second" "check on"
pass "no argument: owned by the window in front, showing what is stored"
close_dialog_with Escape

# --- /s and /p read them: the pace and the figure in the corner.
# The frames the saver's test build presents per second, over SECONDS once it has counted a
# second's frames.
frames_per_second() {
    local seconds=$1 first second
    wait_until 20 test -s "$WORK/count" || fail "the saver wrote no frame count within 20 s"
    first=$(cat "$WORK/count" 2>/dev/null)
    sleep "$seconds"  # the span measured
    second=$(cat "$WORK/count" 2>/dev/null)
    [ -n "$first" ] && [ -n "$second" ] || fail "the saver wrote no frame count"
    awk -v a="$first" -v b="$second" 'BEGIN { split(a, x, " "); split(b, y, " ")
        printf "%.1f", (y[1] - x[1]) * 1000 / (y[2] - x[2]) }'
}

# Pure white pixels in the top left corner of the picture FILE, where the figure is.
corner_white() {
    convert "$1" -crop 120x40+0+0 +repage -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info: || fail "convert could not read $1"
}

full_screen_row() {
    local name=$1 low=$2 high=$3 figure=$4 rate white
    xdotool mousemove 320 240
    rm -f "$WORK/count"  # the count of this saver only
    VORLIN_SAVER_FRAME_COUNT=$(winepath -w "$WORK/count") program_start wine "$readback" /s
    window_wait
    rate=$(frames_per_second 3)
    awk -v r="$rate" -v low="$low" -v high="$high" 'BEGIN { exit !(r >= low && r <= high) }' ||
        fail "$name: /s drew $rate frames a second, not $low to $high"
    screenshot "$(root_window)" "$WORK/screen.png"
    white=$(corner_white "$WORK/screen.png")
    if [ "$figure" = shown ]; then
        [ "$white" -ge 40 ] || fail "$name: only $white white pixels in the corner: no frame rate shown"
    else
        [ "$white" -lt 40 ] || fail "$name: $white white pixels in the corner, where no frame rate should be"
    fi
    xdotool key a
    program_wait_exit 3 || fail "$name: a key did not end /s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "$name: /s ended with $PROGRAM_STATUS"
    pass "/s with $name: $rate frames a second, the frame rate $figure ($white white pixels in the corner)"
}

# 1000000 / 89000 = 11.2 frames a second.
full_screen_row "FrameDelay 89000, ShowFrameRate 1" 10.5 11.8 shown

# The preview, through its read-back, shows the figure too: once a whole second is measured,
# in the read-back after that.
dump=$WORK/preview.ppm
VORLIN_SAVER_BACK_BUFFER=$(winepath -w "$dump") \
    program_start wine "$host" preview "$(winepath -w "$readback")" /p 320 240
host_line '^child ' 20 >/dev/null
preview_shows_rate() {
    [ -s "$dump" ] && convert "ppm:$dump" "$WORK/preview.png" &&
        [ "$(corner_white "$WORK/preview.png")" -ge 40 ]
}
wait_until 20 preview_shows_rate || true
convert "ppm:$dump" "$WORK/preview.png" ||
    fail "the preview wrote no back buffer within 20 s; the host said: $(tr -d '\r' <"$WORK/stdout" | tr '\n' ';')"
white=$(corner_white "$WORK/preview.png")
[ "$white" -ge 40 ] || fail "the preview shows only $white white pixels in its corner: no frame rate"
pass "/p with ShowFrameRate 1: the preview shows the frame rate too ($white white pixels in its corner)"
window=$(window_search_wait 10 '^Vorlin preview host$')
press_key "$window" Escape
program_wait_exit 8 || fail "the preview's host did not end"

# Bad values: each setting its default, in /s and in the dialog.
wine_prefix_set "$key" FrameDelay REG_SZ 50000
wine_prefix_set "$key" ShowFrameRate REG_DWORD 7
full_screen_row "FrameDelay \"50000\" (text) and ShowFrameRate 7, both bad" 24 36 "not shown"
wine_prefix_set "$key" FrameDelay REG_DWORD 0
open_dialog '/c:{}'
expect_dialog "slider 80000 in 10000..100000" "text: 33 frames a second" "check off"
pass "FrameDelay 0 (unpaced) and ShowFrameRate 7: the dialog shows the defaults"
close_dialog_with Return
stored=$(stored_settings)
[ "$stored" = $'FrameDelay REG_DWORD 0x7530\nShowFrameRate REG_DWORD 0x0' ] ||
    fail "after OK on the defaults the registry holds: $(tr '\n' ';' <<<"$stored")"
pass "OK then stores the defaults in their place"

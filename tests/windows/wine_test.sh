#!/usr/bin/env bash
# The Windows program under Wine, in its own X server and its own Wine prefix: its window, the
# pink ribbon on black that moves, keys without a character ignored, a character key and
# closing the window through a window manager ending it with status 0.
# Usage: wine_test.sh VORLIN_EXE
#
# Under Wine the program inherits DISPLAY, which freeglut on Windows takes for a display name; it
# cannot open a device context by that name and says so once at start-up (see
# expect_only_display_warning). On Windows DISPLAY is not set and nothing is printed, which the
# run with DISPLAY removed from the program's environment shows.
source "$(dirname "$0")/../x11/xserver.sh"
source "$(dirname "$0")/../x11/window_manager.sh"
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -f "$exe" ] || fail "no program at $1"
require_tools wine wineboot wineserver xwd convert compare

xserver_start

# A prefix of its own, and its own wineserver, which the harness ends with the test: with it
# every Wine process of this prefix ends.
export WINEPREFIX=$WORK/wine-prefix
export WINEDEBUG=-all
wineserver -f -p >"$WORK/wineserver.log" 2>&1 &
track_pid "$!"
timeout 60 wineboot -i >"$WORK/wineboot.log" 2>&1 ||
    fail "wineboot -i did not set up $WINEPREFIX within 60 s: $(tail -n 5 "$WORK/wineboot.log")"

start_vorlin() {
    program_start wine "$exe"
    window_wait
    local geometry
    geometry=$(window_size "$WINDOW")
    [ "$geometry" = "300x300" ] || fail "window is $geometry, expected the toolkit's default 300x300"
}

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

# Ends the program with KEY and fails unless it ends within 3 s, with status 0.
quit_on() {
    press_key "$WINDOW" "$1"
    program_wait_exit 3 || fail "key $1 did not end the program within 3 s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "key $1 ended the program with status $PROGRAM_STATUS"
}

# width height black lit mean_red mean_green mean_blue pink_ordered of a screenshot, with lit
# pixels as the harness defines them; pink_ordered counts lit pixels with red >= blue >= green.
picture_stats() {
    convert "$1" -depth 8 txt:- | awk -v level="$LIT_LEVEL" '
        NR == 1 { split($0, header, /[:,]/); width = header[2] + 0; height = header[3] + 0; next }
        match($0, /\([^)]*\)/) {
            split(substr($0, RSTART + 1, RLENGTH - 2), channel, ",")
            r = channel[1] + 0; g = channel[2] + 0; b = channel[3] + 0
            if (r + g + b == 0) black++
            top = r; if (g > top) top = g; if (b > top) top = b
            if (top < level) next
            lit++; red += r; green += g; blue += b
            if (r >= b && b >= g) ordered++
        }
        END {
            if (lit == 0) { printf "%d %d %d 0 0 0 0 0\n", width, height, black; exit }
            printf "%d %d %d %d %.1f %.1f %.1f %d\n", width, height, black, lit, red / lit,
                   green / lit, blue / lit, ordered
        }'
}

# A black picture with at least 300 lit pixels, which lead in red, then blue, then green.
expect_pink_on_black() {
    local file=$1 width height black lit red green blue ordered
    read -r width height black lit red green blue ordered < <(picture_stats "$file")
    echo "$(basename "$file"): ${width}x${height}, black $black, lit $lit (mean red $red green" \
        "$green blue $blue; red >= blue >= green in $ordered)"
    [ $((black * 2)) -ge $((width * height)) ] || fail "$file: fewer than half the pixels are black"
    [ "$lit" -ge 300 ] || fail "$file: only $lit lit pixels"
    awk -v r="$red" -v g="$green" -v b="$blue" 'BEGIN { exit !(r > b && b > g && r - g >= 8) }' ||
        fail "$file: lit pixels are not pink (mean red $red, green $green, blue $blue)"
    [ $((ordered * 100)) -ge $((lit * 95)) ] ||
        fail "$file: only $ordered of $lit lit pixels have red >= blue >= green"
}

differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | awk '{print int($1)}'
}

# --- The picture, and keys, without a window manager.
start_vorlin
pass "a window titled Vorlin at 300x300"
sleep 5
program_running || fail "the program ended within 5 s"
screenshot "$WINDOW" "$WORK/first.png"
expect_pink_on_black "$WORK/first.png"
sleep 3
screenshot "$WINDOW" "$WORK/second.png"
expect_pink_on_black "$WORK/second.png"
changed=$(differing_pixels "$WORK/first.png" "$WORK/second.png")
echo "pixels changed in 3 s: $changed"
[ "$changed" -ge 100 ] || fail "only $changed pixels changed in 3 s: the picture does not move"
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

quit_on q
expect_only_display_warning
pass "q ends it with status 0; stderr holds only freeglut's display warning"

start_vorlin
quit_on Escape
expect_only_display_warning
pass "Escape ends it with status 0"

# As on Windows, where DISPLAY is not set: cmd clears it for the program, and the program is
# silent. cmd passes the program's exit status on.
program_start wine cmd /c "set DISPLAY=&& $(winepath -w "$exe")"
window_wait
sleep 1
quit_on Return
expect_silent_program
pass "without DISPLAY in its environment it prints nothing; Return ends it with status 0"

# --- Closing through a window manager.
# wmctrl -c asks openbox to close the window, and openbox sends WM_DELETE_WINDOW, which Wine
# hands to the program as a Windows close request; freeglut's default is to end the program.
window_manager_start
start_vorlin
window_managed_wait "$WINDOW"
sleep 1
program_running || fail "the program ended before the window was closed"
wmctrl -i -c "$WINDOW"
program_wait_exit 5 || fail "closing the window did not end the program within 5 s"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "closing the window ended it with status $PROGRAM_STATUS"
expect_only_display_warning
pass "closing the window through the window manager ends it with status 0"

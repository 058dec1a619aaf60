#!/usr/bin/env bash
# The screensaver, vorlin.scr, under Wine in its own X server and Wine prefix: /s covers the
# screen with the pink ribbon and ends with status 0 on the input that should end it, and only on
# that; a bad argument shows a message naming it and ends with 2; a preview of a window that does
# not exist, or of the desktop window itself, ends with 1. Its manifest declares per-monitor DPI
# awareness, as Windows reads it. (Its settings, /c: settings_test.sh; several monitors:
# monitors_test.sh.)
# Usage: saver_test.sh VORLIN_SCR SAVER_TEST_HOST
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
scr=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
host=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -f "$scr" ] || fail "no screensaver at $1"
[ -f "$host" ] || fail "no test host at $2"
require_tools wine winepath xwd xwininfo convert

# A small screen: the whole of it is screenshot and counted in every row.
screen_width=640 screen_height=480
xserver_start "${screen_width}x${screen_height}x24"
wine_prefix_start
root=$(root_window)

# The pointer as Windows shows it, asked by the test host: "shown" or "hidden".
expect_cursor() {
    local wanted=$1 name=$2 seen
    seen=$(timeout 20 wine "$host" cursor 2>/dev/null | tr -d '\r')
    [ "$seen" = "cursor $wanted" ] || fail "$name: the host says '$seen', expected 'cursor $wanted'"
}

no_saver_window_left() {
    local left
    left=$(xdotool search --onlyvisible --name '^Vorlin$' 2>/dev/null || true)
    [ -z "$left" ] || fail "$1: a window titled Vorlin is still there"
}

# --- /s: one row per way of ending it
# Each row starts the saver with the pointer at the same place, checks that its window covers the
# screen at the top left and that the screen shows the ribbon, then does the row's input, which
# must end the saver within 2 s with status 0 and no output.
full_screen_row() {
    local name=$1
    shift
    xdotool mousemove 320 240
    program_start wine "$scr" /s
    window_wait
    local geometry position
    geometry=$(window_size "$WINDOW")
    position=$(xdotool getwindowgeometry "$WINDOW" | awk '/Position:/ {print $2}')
    [ "$geometry" = "${screen_width}x${screen_height}" ] && [ "$position" = "0,0" ] ||
        fail "$name: the saver's window is $geometry at $position, not the whole screen"
    # The root window's picture: what is on the screen, over everything else.
    wait_for_pink_on_black 20 screenshot "$root" "$WORK/screen.png" "$screen_width" "$screen_height" 300
    program_running || fail "$name: the saver ended by itself"
    expect_cursor hidden "$name"
    "$@"
    program_wait_exit 2 || fail "$name did not end the saver within 2 s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "$name ended the saver with status $PROGRAM_STATUS"
    expect_silent_program
    no_saver_window_left "$name"
    pass "/s: $name ends it with status 0 (the whole screen, the pink ribbon, no pointer)"
}

# Moves of less than a few pixels from where the pointer was when the saver started, such as the
# one Wine sends as the window appears, leave it running; they count from that first position.
small_moves_then_more() {
    xdotool mousemove_relative -- 3 0
    sleep 1
    program_running || fail "a move of 3 px ended the saver"
    xdotool mousemove_relative -- -3 3
    sleep 1
    program_running || fail "a move back and 3 px down ended the saver"
    pass "/s: moves of 3 px do not end it"
    xdotool mousemove_relative -- 3 3
}

full_screen_row "a move of 10 px" xdotool mousemove_relative -- 10 0
full_screen_row "3 px, then 3 px more, 6 px from the start" small_moves_then_more
full_screen_row "a letter key" xdotool key a
full_screen_row "Shift alone" xdotool key Shift_L
full_screen_row "a left click" xdotool click 1
full_screen_row "a right click" xdotool click 3
full_screen_row "the wheel" xdotool click 4

# --- The manifest, as Windows reads it before the program starts.
expect_dpi_aware_manifest "$host" "$scr" "the saver"

# --- Message boxes: a bad argument
# The test host prints the texts of the box's controls; Return presses its button.
message_box_row() {
    local status=$1 text=$2
    shift 2
    local name="${*:-no argument}"
    program_start wine "$scr" "$@"
    timeout 20 wine "$host" message-box >"$WORK/box.txt" 2>/dev/null ||
        fail "$name: no message box titled Vorlin: $(cat "$WORK/box.txt")"
    tr -d '\r' <"$WORK/box.txt" | grep -qF "text: $text" ||
        fail "$name: the message box does not say '$text': $(tr -d '\r' <"$WORK/box.txt")"
    window_wait
    local geometry width height
    geometry=$(window_size "$WINDOW")
    IFS=x read -r width height <<<"$geometry"
    [ "$width" -lt "$screen_width" ] && [ "$height" -lt "$screen_height" ] ||
        fail "$name: the message box is $geometry"
    program_running || fail "$name: the saver ended with its message box open"
    expect_cursor shown "$name"
    press_key "$WINDOW" Return
    program_wait_exit 3 || fail "$name: Return did not close the message box within 3 s"
    [ "$PROGRAM_STATUS" -eq "$status" ] ||
        fail "$name: closing the message box ended it with $PROGRAM_STATUS, not $status"
    expect_silent_program
    pass "$name: a message box ($geometry, the pointer shown) saying '$text'; Return ends it with $status"
}

message_box_row 2 'Vorlin does not understand "/x".' /x
message_box_row 2 'Vorlin does not understand "/p".' /p
message_box_row 2 'Vorlin does not understand "window".' -p window
message_box_row 2 'Vorlin does not understand "1234".' /s 1234

# --- A preview whose window does not exist, or that would draw on the desktop window itself
# (covering the whole screen where no input ends it): status 1, nothing shown, nothing printed.
desktop=$(timeout 20 wine "$host" desktop 2>/dev/null | tr -d '\r')
[[ $desktop =~ ^[0-9]+$ ]] || fail "the host gave the desktop window as '$desktop'"
for arguments in "/p 4000000" "/p:0" "/p $desktop" "/p:$desktop"; do
    # shellcheck disable=SC2086
    program_start wine "$scr" $arguments
    program_wait_exit 10 || fail "$arguments: the saver still runs after 10 s"
    [ "$PROGRAM_STATUS" -eq 1 ] || fail "$arguments: status $PROGRAM_STATUS, not 1"
    expect_silent_program
    no_saver_window_left "$arguments"
    pass "$arguments: status 1, no window and no output"
done

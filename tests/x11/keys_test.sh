#!/usr/bin/env bash
# The built program in a real X server: its window, and what keys and the mouse do to it.
# Usage: keys_test.sh VORLIN_BINARY
source "$(dirname "$0")/xserver.sh"
vorlin=$1

xserver_start

# Starts the program and waits for its window at the toolkit's default size.
start_vorlin() {
    program_start "$vorlin"
    window_wait
    local geometry
    geometry=$(window_size "$WINDOW")
    [ "$geometry" = "300x300" ] || fail "window is $geometry, expected the toolkit's default 300x300"
}

# Every key that delivers a character ends the program at once, with status 0 and no output.
for key in a Z 5 space Escape Return; do
    start_vorlin
    sleep 0.5
    program_running || fail "the program ended before key $key was pressed"
    quit_with_key "$WINDOW" "$key"
    pass "key $key ends the program with status 0"
done

# Keys without a character and the mouse do nothing; a letter afterwards still ends it.
start_vorlin
for key in Left Up F1 F12 Shift_L; do
    press_key "$WINDOW" "$key"
    sleep 0.3
    program_running || fail "key $key ended the program"
    pass "key $key leaves the program running"
done
xdotool mousemove --window "$WINDOW" 150 150 click 1 click 3
sleep 0.5
program_running || fail "a mouse click ended the program"
pass "mouse clicks leave the program running"
quit_with_key "$WINDOW" q
pass "still answers the keyboard after non-character input"

#!/usr/bin/env bash
# The built program in a real X server: its window, and what keys and the mouse do to it.
# Usage: keys_test.sh VORLIN_BINARY
source "$(dirname "$0")/../../lib/xserver.sh"
vorlin=$1

xserver_start

# Every key that types a Latin-1 character ends the program at once, with status 0 and no output:
# control characters (Tab, BackSpace, Delete, Control+C), the keypad's Enter and +, and Latin-1
# letters beyond ASCII (xdotool maps a spare key code to those). None of these touches Num Lock.
for key in a Z 5 space Escape Return Tab BackSpace Delete ctrl+c KP_Enter KP_Add eacute sterling; do
    program_start_default_window "$vorlin"
    sleep 0.5
    program_running || fail "the program ended before key $key was pressed"
    quit_with_key "$WINDOW" "$key"
    pass "key $key ends the program with status 0"
done

# Keys without a character, letters outside Latin-1 (sent through a spare key code as eacute was
# above, which ended it) and the mouse do nothing. With Num Lock off,
# as the server starts, the keypad's 7 key is Home and types nothing.
program_start_default_window "$vorlin"
for key in Left Up F1 F12 Shift_L Insert Home KP_Home Cyrillic_a EuroSign Num_Lock; do
    press_key "$WINDOW" "$key"
    sleep 0.3
    program_running || fail "key $key ended the program"
    pass "key $key leaves the program running"
done
xdotool mousemove --window "$WINDOW" 150 150 click 1 click 3
sleep 0.5
program_running || fail "a mouse click ended the program"
pass "mouse clicks leave the program running"
# Num Lock is on now: the same keypad key types 7, which ends the program.
quit_with_key "$WINDOW" KP_Home
pass "with Num Lock on the keypad's 7 key ends it: still answers the keyboard after the other input"

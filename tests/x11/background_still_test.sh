#!/usr/bin/env bash
# When `vorlin --background` stands still, under openbox on one monitor, with UPower's stand-in
# on a private system bus: a table of rows, each a way the desktop cannot be seen (or the battery
# is to be saved) started and ended. In each the background presents no frame for 5 s, using
# next to no processor time, and moves again once it ends. Each row is the only one that finds
# its own source of the rule broken: the window manager's state of a client (maximized or full
# screen as openbox sets it, and full screen by the state alone over a small window, which hides
# nothing), a plain window that covers the monitor without any such state, the X server's screen
# saver, XScreenSaver's status on the root window, the battery; the real XScreenSaver daemon
# blanking, which both its status and its window tell. Then, kept moving on battery
# (--on-battery=keep), it draws on battery.
# Usage: background_still_test.sh SAVER TEST_CLIENT SWAP_COUNTER
source "$(dirname "$0")/background.sh"
# shellcheck source=../../lib/upower_mock.sh
source "$(dirname "$0")/../../lib/upower_mock.sh"
# shellcheck source=../../lib/xscreensaver_daemon.sh
source "$(dirname "$0")/../../lib/xscreensaver_daemon.sh"
require_tools xprop xset xlsatoms xdotool xlogo wmctrl xscreensaver xscreensaver-command

# The bus first: its start takes descriptor 8 for a moment, which the test client's windows use
# after it.
upower_bus_start
upower_mock_start false
xserver_start 800x600x24
window_manager_start
# XScreenSaver itself, for its own row: a hack that draws nothing, so what hides the desktop is
# the daemon's blank window and its status.
daemon_start "$WORK/daemon-home" "/bin/sleep 3600"

xlogo -geometry 200x150+300+200 -bg '#00ff00' -fg '#00ff00' >/dev/null 2>&1 &
track_pid $!
normal=$(window_search_wait 10 '^xlogo$') || fail "no xlogo window within 10 s"
window_managed_wait "$normal"

background_start
wait_until 10 background_has_windows 1 || fail "the background has ${#BACKGROUND_WINDOWS[@]} windows 10 s after its start, not one"
wait_until 10 frames_beyond 30 || fail "the background presented $(frames_presented) frames in 10 s"

# Whether the xlogo is within 30 pixels of X, Y: the window manager's frame shifts it a little.
window_near() {
    read -r x y _ <<<"$(window_geometry "$normal")"
    [ $((x - $1)) -le 30 ] && [ $(($1 - x)) -le 30 ] && [ $((y - $2)) -le 30 ] && [ $(($2 - y)) -le 30 ]
}
window_state_has() {
    xprop -id "$normal" _NET_WM_STATE | grep -qw "$1"
}
maximize() {
    wmctrl -i -r "$normal" -b "$1,maximized_vert,maximized_horz"
}
full_screen() {
    wmctrl -i -r "$normal" -b "$1,fullscreen"
}
# The state alone, over a window a quarter of the monitor's size: only the rule on the state can
# see it.
state_full_screen() {
    if [ "$1" = add ]; then
        xprop -id "$normal" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_FULLSCREEN
    else
        xprop -id "$normal" -remove _NET_WM_STATE
    fi
}
# A plain window resized over the whole monitor, with no state that says so: only the X server's
# visibility of the background's window tells.
cover() {
    if [ "$1" = add ]; then
        xdotool windowmove "$normal" 0 0 windowsize "$normal" 800 600
    else
        xdotool windowsize "$normal" 200 150 windowmove "$normal" 300 200
    fi
}
server_saver() {
    if [ "$1" = add ]; then xset s activate; else xset s reset; fi
}
# What XScreenSaver puts on the root window while it blanks: BLANK, then the time and the hacks
# (6.06 writes "255, 1798747239, 1", 255 being BLANK, and 0 first when it is not blanking).
daemon_status() {
    local blank
    blank=$(xlsatoms -name BLANK | awk '{print $1}')
    [ -n "$blank" ] || fail "the X server has no atom BLANK"
    if [ "$1" = add ]; then
        xprop -root -f _SCREENSAVER_STATUS 32i -set _SCREENSAVER_STATUS "$blank,0,0"
    else
        xprop -root -f _SCREENSAVER_STATUS 32i -set _SCREENSAVER_STATUS "0,0,0"
    fi
}
real_daemon() {
    if [ "$1" = add ]; then daemon_command -activate; else daemon_command -deactivate; fi
}
battery() {
    if [ "$1" = add ]; then upower_set_on_battery true; else upower_set_on_battery false; fi
}

# Row: name | the function that starts and ends it (with add and remove)
rows=(
    "maximized by openbox|maximize"
    "full screen by openbox|full_screen"
    "full screen by its state alone, over a quarter of the monitor|state_full_screen"
    "covered by a plain window, without a state|cover"
    "the X server's screen saver|server_saver"
    "XScreenSaver blanking (_SCREENSAVER_STATUS)|daemon_status"
    "XScreenSaver 6 itself, activated and deactivated|real_daemon"
    "on battery (UPower)|battery"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name change <<<"$row"
    "$change" add
    wait_until 5 frames_stopped || fail "$name: the background still draws 5 s on ($(frames_presented) frames)"
    frames=$(frames_presented)
    ticks=$(cpu_ticks "$PROGRAM_PID")
    sleep 5
    drawn=$(($(frames_presented) - frames))
    used=$(($(cpu_ticks "$PROGRAM_PID") - ticks))
    [ "$drawn" -eq 0 ] || fail "$name: the background presented $drawn frames in 5 s standing still"
    [ "$used" -le 3 ] || fail "$name: standing still the background used $used clock ticks of processor time in 5 s"
    "$change" remove
    wait_until 5 frames_beyond $((frames + 30)) || fail "$name: 5 s after it ended the background presented $(($(frames_presented) - frames)) frames, not moving again"
    pass "$name: no frame in 5 s ($used clock ticks of processor time), moving again after"
done
# The window manager's own state is back to normal: the rows before did not leave one another
# standing still.
window_state_has _NET_WM_STATE_FULLSCREEN && fail "the xlogo is still full screen"

# Standing still, a part uncovered is drawn again, once: the green window moved over the
# background and away leaves no green behind, and no pace of frames. Where it was, at 50,50 and
# its size, with a margin for the frame.
battery add
wait_until 5 frames_stopped || fail "on battery again, the background still draws"
frames=$(frames_presented)
xdotool windowmove "$normal" 50 50
wait_until 5 window_near 50 50 || fail "the xlogo did not move to 50,50: $(window_geometry "$normal")"
xdotool windowmove "$normal" 300 200
wait_until 5 window_near 300 200 || fail "the xlogo did not move back to 300,200: $(window_geometry "$normal")"
wait_until 5 frames_beyond "$frames" || fail "standing still, the part the xlogo uncovered got no frame"
sleep 1
screenshot "$(root_window)" "$WORK/uncovered.png"
green=$(convert "$WORK/uncovered.png" -crop 180x130+60+60 +repage -fill black +opaque '#00ff00' -fill white -opaque '#00ff00' -format '%[fx:round(mean*w*h)]' info:)
[ "$green" -eq 0 ] || fail "standing still, $green green pixels of the xlogo stay where it was"
drawn=$(($(frames_presented) - frames))
[ "$drawn" -le 6 ] || fail "standing still, the background drew $drawn frames for one uncovering"
battery remove
pass "standing still, what a window uncovers is drawn again ($drawn frames), nothing of the window stays"

# Kept moving on battery.
kill -TERM "$PROGRAM_PID"
program_wait_exit 1 || fail "SIGTERM did not end the background within a second"
background_start --on-battery=keep
wait_until 10 frames_beyond 30 || fail "--on-battery=keep: the background presented $(frames_presented) frames in 10 s"
battery add
frames=$(frames_presented)
sleep 2
drawn=$(($(frames_presented) - frames))
[ "$drawn" -ge 20 ] || fail "--on-battery=keep: on battery the background presented $drawn frames in 2 s"
battery remove
pass "--on-battery=keep: on battery it moves on ($drawn frames in 2 s)"
daemon_exit

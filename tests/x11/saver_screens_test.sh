#!/usr/bin/env bash
# Several screens and monitors: the daemon starts one saver per monitor in the same second, each
# in the root window of its screen or in a window at its monitor's place on a screen of several
# monitors, and each draws its own path. Two savers started in the same second on the two
# screens of one X server draw unrelated ribbons, and so do two in windows at two places of one
# screen; as a control, two started in the same second on the first screens of two X servers
# draw the same one, so the measure can tell them apart. (saver_monitors_test.sh has the daemon
# itself with two monitors.)
# Usage: saver_screens_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
require_tools convert compare xwininfo

display=""
xserver_start_with display -screen 0 800x600x24 -screen 1 800x600x24
export DISPLAY=$display.0

# Usage: start_together READY START...: starts one saver per START, a "DISPLAY ARGUMENTS..." word
# list, all just after a whole second of the monotonic clock, lets them draw for 5 s and then
# until READY (a command) says their pictures are there, stops them all at once for the
# screenshots and sets PIDS.
PIDS=()
start_together() {
    local ready=$1 start
    shift
    PIDS=()
    "$TEST_CLIENT" next-second
    for start in "$@"; do
        # shellcheck disable=SC2086 # a display and arguments, one word each
        set -- $start
        DISPLAY=$1 program_start "$SAVER" "${@:2}"
        PIDS+=("$PROGRAM_PID")
    done
    # Ribbons of this age (the simulation's time, whatever the load): younger ones are short, and
    # a frame's difference in phase between two savers shows as a larger part of their pixels.
    sleep 5
    wait_until 30 "$ready" || true
    kill -STOP "${PIDS[@]}"
}

# Lets the stopped savers go on and ends each with SIGTERM: by the signal within a second.
end_together() {
    local pid
    kill -CONT "${PIDS[@]}"
    for pid in "${PIDS[@]}"; do
        PROGRAM_PID=$pid
        expect_signal_ends_saver TERM
    done
}

# --- the two screens, each saver on its screen's root window
root0=$(DISPLAY=$display.0 root_window)
root1=$(DISPLAY=$display.1 root_window)
# Whether each of two targets, "DISPLAY WINDOW WIDTH HEIGHT LEAST_LIT", shows a grown ribbon.
both_show_ribbons() {
    local target display_name window width height least
    for target in "$@"; do
        read -r display_name window width height least <<<"$target"
        DISPLAY=$display_name try_screenshot screenshot "$window" "$WORK/ready.png" || return 1
        is_pink_on_black "$WORK/ready.png" "$width" "$height" "$least" || return 1
    done
}
screens_ready() {
    both_show_ribbons "$display.0 $root0 800 600 500" "$display.1 $root1 800 600 500"
}
start_together screens_ready "$display.0 --root" "$display.1 --root"
DISPLAY=$display.0 screenshot "$root0" "$WORK/screen0.png"
DISPLAY=$display.1 screenshot "$root1" "$WORK/screen1.png"
for shot in screen0 screen1; do
    expect_pink_on_black "$WORK/$shot.png" 800 600 500
done
screens=$(lit_difference "$WORK/screen0.png" "$WORK/screen1.png")
end_together
echo "two screens: a fraction $screens of the lit pixels differ"

# --- one screen, two windows of one size at two places, the same second
client_windows 390x290+0+0 390x290+400+0
windows_ready() {
    both_show_ribbons "$display.0 ${CLIENT_WINDOWS[0]} 390 290 300" "$display.0 ${CLIENT_WINDOWS[1]} 390 290 300"
}
start_together windows_ready "$display.0 --window-id ${CLIENT_WINDOWS[0]}" "$display.0 --window-id ${CLIENT_WINDOWS[1]}"
screenshot "${CLIENT_WINDOWS[0]}" "$WORK/window0.png"
screenshot "${CLIENT_WINDOWS[1]}" "$WORK/window1.png"
for shot in window0 window1; do
    expect_pink_on_black "$WORK/$shot.png" 390 290 300
done
places=$(lit_difference "$WORK/window0.png" "$WORK/window1.png")
end_together
client_stop
echo "one screen, two windows at two places: a fraction $places of the lit pixels differ"

# --- the control: the first screen of this server and of another one, the same second
other=""
xserver_start_with other -screen 0 800x600x24
root_other=$(DISPLAY=$other root_window)
servers_ready() {
    both_show_ribbons "$display.0 $root0 800 600 500" "$other $root_other 800 600 500"
}
start_together servers_ready "$display.0 --root" "$other --root"
DISPLAY=$display.0 screenshot "$root0" "$WORK/first.png"
DISPLAY=$other screenshot "$root_other" "$WORK/other.png"
for shot in first other; do
    expect_pink_on_black "$WORK/$shot.png" 800 600 500
done
same=$(lit_difference "$WORK/first.png" "$WORK/other.png")
end_together
echo "the first screens of two X servers: a fraction $same of the lit pixels differ"

awk -v same="$same" 'BEGIN { exit !(same < 0.2) }' ||
    fail "two savers on the first screens of two X servers, started in the same second, differ in $same of their lit pixels: the control does not hold"
pass "control: on the first screens of two X servers, in the same second, the same ribbon ($same of the lit pixels differ)"
awk -v screens="$screens" 'BEGIN { exit !(screens > 0.5) }' ||
    fail "the savers on screens 0 and 1 differ in only $screens of their lit pixels: the same path on both"
pass "on screens 0 and 1, in the same second, two different ribbons ($screens of the lit pixels differ)"
awk -v places="$places" 'BEGIN { exit !(places > 0.5) }' ||
    fail "the savers in windows at two places of one screen differ in only $places of their lit pixels: the same path in both"
pass "in windows at two places of one screen, in the same second, two different ribbons ($places of the lit pixels differ)"

#!/usr/bin/env bash
# --overlay, the screensaver, under a headless sway with two outputs side by side and a terminal
# on the first: it covers every output over the window, with the pointer hidden; a key (a
# modifier alone too), a click, the wheel and a move of the pointer beyond 5 pixels each end it
# with 0, also a move across the outputs' border, while jitter within 5 pixels, across the
# border too, does not; one process covers both outputs; a second one started while it runs
# ends at once with 0, so one key ends what covers the screen; started by swayidle after a short
# idle time it appears and ends on a key.
# Usage: overlay_test.sh PROGRAM TEST_CLIENT
source "$(dirname "$0")/../../lib/sway.sh"
program=$1
test_client=$2
require_tools grim wtype foot swayidle node convert pgrep

sway_start 2
sway_pointer_start "$test_client"
sway_terminal_start 00ff00

# Starts the screensaver with the pointer at X,Y of the desktop (the first output spans 0 to 639,
# the second 640 to 1279) and waits until it covers both outputs.
start_overlay() {
    sway_command seat - cursor set "$1" "$2"
    program_start "$program" --overlay
    wait_for_ribbon HEADLESS-1 "$WORK/start-1.png" 50 10
    wait_for_ribbon HEADLESS-2 "$WORK/start-2.png" 50 10
}

# Moves the pointer by DX,DY, then checks that the screensaver still runs.
expect_still_running_after_move() {
    sway_command seat - cursor move "$1" "$2"
    sleep 0.3
    program_running || fail "a move of the pointer by $1,$2 ended the screensaver ($3)"
}

# Of a picture of the first output taken, then another after a move of the pointer by 3 pixels,
# with nothing else changing: the pixels that differ, which are the pointer's.
pointer_pixels() {
    sway_screenshot HEADLESS-1 "$WORK/pointer-a.png"
    sway_command seat - cursor move 3 0
    sleep 0.3
    sway_screenshot HEADLESS-1 "$WORK/pointer-b.png"
    differing_pixels "$WORK/pointer-a.png" "$WORK/pointer-b.png"
}

# --- over every output, over the window, the pointer hidden
sway_command seat - cursor set 320 240
sleep 0.3
shown=$(pointer_pixels)
[ "$shown" -gt 0 ] || fail "the control: the pointer over the terminal does not show in the screenshots"
start_overlay 320 240
wait_for_ribbon HEADLESS-1 "$WORK/grown-1.png" 300 10
wait_for_ribbon HEADLESS-2 "$WORK/grown-2.png" 300 10
[ -z "$(child_processes "$PROGRAM_PID")" ] || fail "one process should cover both outputs, but it runs others: $(child_processes "$PROGRAM_PID")"
kill -STOP "$PROGRAM_PID"
sway_screenshot HEADLESS-1 "$WORK/one.png"
sway_screenshot HEADLESS-2 "$WORK/two.png"
hidden=$(pointer_pixels)
sway_command seat - cursor move -3 0
kill -CONT "$PROGRAM_PID"
for shot in one two; do
    expect_pink_on_black "$WORK/$shot.png" 640 480 300
    terminal=$(colour_pixels "$WORK/$shot.png" 0,255,0)
    [ "$terminal" -eq 0 ] || fail "$terminal pixels of the terminal show through the screensaver on $shot"
done
[ "$hidden" -eq 0 ] || fail "the pointer shows over the screensaver ($hidden pixels changed as it moved; $shown over the terminal)"
program_running || fail "the screensaver ended on its own"
pass "one process covers both outputs over the terminal, the pointer hidden (moving it changed $shown pixels over the terminal, $hidden over the screensaver)"

# --- jitter, then a move: the pointer entered at 320,240
expect_still_running_after_move 3 0 "jitter, to 323,240"
expect_still_running_after_move -3 2 "jitter, to 320,242"
expect_still_running_after_move 4 -5 "jitter, to 324,237"
expect_still_running_after_move 1 0 "to 325,237, 5 pixels away"
pass "jitter within 5 pixels of where the pointer entered leaves it running"
sway_command seat - cursor move 40 0
expect_program_end 2 0 "a move of 40 pixels"
pass "a move beyond 5 pixels ends it with 0, silently"

for row in "key a|-k a" "key Shift alone|-k Shift_L" "key Escape|-k Escape"; do
    start_overlay 320 240
    sway_keys ${row#*|}
    expect_program_end 2 0 "${row%%|*}"
done
pass "a key, a modifier alone too, ends it with 0, silently"

start_overlay 320 240
sway_command seat - cursor press button1
sway_command seat - cursor release button1
expect_program_end 2 0 "a click"
start_overlay 320 240
sway_command seat - cursor press button5
sway_command seat - cursor release button5
expect_program_end 2 0 "the wheel"
pass "a click and the wheel each end it with 0"

# Across the outputs' border: positions are the desktop's, not each output's own, so 4 pixels
# over the border is jitter and 6 pixels a move, whichever output the pointer is on.
start_overlay 637 240
expect_still_running_after_move 4 0 "4 pixels across the border"
expect_still_running_after_move -3 0 "back again"
sway_command seat - cursor move 5 0
expect_program_end 2 0 "a move of 6 pixels from where it entered, across the border"
pass "across the outputs' border 4 pixels are jitter and 6 pixels a move that ends it"

# --- one at a time: a second screensaver while one runs ends at once with 0, silently, and the
# first covers the screen on; one key then ends what covers it
start_overlay 320 240
first=$PROGRAM_PID
"$program" --overlay >"$WORK/second.out" 2>"$WORK/second.err" </dev/null &
second=$!
track_pid "$second"
ended_second() {
    ! kill -0 "$second" 2>/dev/null
}
wait_until 2 ended_second || fail "a second --overlay still runs 2 s after it started, beside the first"
wait "$second"
second_status=$?
[ "$second_status" -eq 0 ] || fail "the second --overlay ended with status $second_status, not 0"
[ ! -s "$WORK/second.out" ] && [ ! -s "$WORK/second.err" ] || fail "the second --overlay wrote: $(cat "$WORK/second.out" "$WORK/second.err" | head -n 3)"
kill -0 "$first" 2>/dev/null || fail "the first screensaver ended when the second started"
sway_keys -k a
expect_program_end 2 0 "a key, after a second --overlay"
wait_for_terminal() {
    sway_screenshot HEADLESS-1 "$WORK/after-one-key.png"
    [ "$(colour_pixels "$WORK/after-one-key.png" 0,255,0)" -gt 1000 ]
}
wait_until 5 wait_for_terminal || fail "after one key the terminal does not show: something still covers the screen"
pass "a second --overlay while one runs ends at once with 0, silently; one key ends what covers the screen"

# --- started by an idle daemon, as a desktop's configuration would
swayidle -w timeout 1 "$program --overlay" >"$WORK/swayidle.log" 2>&1 </dev/null &
idle=$!
track_pid "$idle"
wait_for_ribbon HEADLESS-1 "$WORK/idle-1.png" 50 10
wait_for_ribbon HEADLESS-2 "$WORK/idle-2.png" 50 10
# The screensaver's processes: those of swayidle's that run the program (swayidle starts the
# command through a shell).
savers=$(for pid in $(descendant_processes "$idle"); do
    [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$program")" ] && echo "$pid"
done)
[ "$(wc -w <<<"$savers")" -eq 1 ] || fail "swayidle runs $(wc -w <<<"$savers") processes of the program, not 1: $savers"
sway_keys -k space
for _ in $(seq 40); do
    running=$(for pid in $savers; do kill -0 "$pid" 2>/dev/null && echo "$pid"; done)
    [ -z "$running" ] && break
    sleep 0.05
done
[ -z "$running" ] || fail "a key did not end the screensaver that swayidle started within 2 s: $running run on"
kill "$idle"
wait "$idle" 2>/dev/null || true
pass "swayidle -w timeout 1 '$(basename "$program") --overlay' starts it over both outputs after 1 s idle; a key ends it"

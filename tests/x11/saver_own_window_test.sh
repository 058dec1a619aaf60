#!/usr/bin/env bash
# The saver with no window given: a window of its own titled "Vorlin" for trying it out, which
# shows the moving ribbon, ends with status 0 on a key that types a character and when the
# window manager closes it, by the signal on SIGINT and SIGTERM (also when it draws without a
# delay), and not on other keys; and --fps, the frame rate in white in the top left corner, a figure that follows
# the pace.
# Usage: saver_own_window_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
source "$(dirname "$0")/../../lib/window_manager.sh"
require_tools convert compare

xserver_start

# Starts the saver in its own window and waits for the window, at its size of 640x480.
start_own_window() {
    saver_start "$@"
    window_wait
    [ "$(window_size "$WINDOW")" = 640x480 ] || fail "the saver's window is $(window_size "$WINDOW"), not 640x480"
}

start_own_window
expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 1 640 480 500
program_running || fail "the saver ended while it drew"
pass "a window titled Vorlin, 640x480, with a pink ribbon that moves"

for key in Left F1 Shift_L Home; do
    press_key "$WINDOW" "$key"
    sleep 0.3
    program_running || fail "key $key ended the saver"
done
pass "keys that type no character leave it running"
quit_with_key "$WINDOW" q
pass "q ends it with status 0, silently"

for key in Escape space Return; do
    start_own_window
    quit_with_key "$WINDOW" "$key"
    pass "$key ends it with status 0"
done

start_own_window
expect_signal_ends_saver INT
pass "SIGINT ends it within a second, by the signal"

# Without a delay it never sleeps between frames, and a signal must still get through.
start_own_window --delay 0
wait_for_pink_on_black 20 screenshot "$WINDOW" "$WORK/no_delay.png" 640 480 1 >/dev/null
expect_signal_ends_saver TERM
pass "--delay 0, frames without a pause: SIGTERM ends it within a second, by the signal"

# --- the frame rate in the top left corner: white text in the font's rows, nowhere else in
# the corner, and a different figure at another pace.
corner_text() {
    local file=$1 out=$2
    # The corner, with every pixel that is not pure white made black.
    convert "$file" -crop 160x40+0+0 +repage -fill black +opaque white "$out"
}
client_windows 320x240+0+0 320x240+400+0
saver_start --fps --window-id "${CLIENT_WINDOWS[0]}"
first_pid=$PROGRAM_PID
saver_start --fps --delay 100000 --window-id "${CLIENT_WINDOWS[1]}"
# Both corners' text, once both show a figure (after a whole second's frames are counted).
both_figures_shown() {
    screenshot "${CLIENT_WINDOWS[0]}" "$WORK/fps30.png"
    screenshot "${CLIENT_WINDOWS[1]}" "$WORK/fps10.png"
    corner_text "$WORK/fps30.png" "$WORK/text30.png"
    corner_text "$WORK/fps10.png" "$WORK/text10.png"
    [ "$(lit_pixels "$WORK/text30.png")" -ge 40 ] && [ "$(lit_pixels "$WORK/text10.png")" -ge 40 ]
}
lit_pixels() {
    read_stats "$1" >/dev/null
    echo "${STATS[lit]}"
}
wait_until 20 both_figures_shown || true
for text in "$WORK/text30.png" "$WORK/text10.png"; do
    read_stats "$text"
    # "NN.N fps" in the 6x13 font, 8 pixels from the corner: about 8 characters of 6 pixels.
    [ "${STATS[lit]}" -ge 40 ] ||
        fail "$(basename "$text"): only ${STATS[lit]} white pixels in the corner, no frame rate shown"
    [ "${STATS[min_x]}" -ge 8 ] && [ "${STATS[max_x]}" -le 70 ] &&
        [ "${STATS[min_y]}" -ge 8 ] && [ "${STATS[max_y]}" -le 22 ] ||
        fail "$(basename "$text"): white pixels at x ${STATS[min_x]}..${STATS[max_x]}," \
            "y ${STATS[min_y]}..${STATS[max_y]}, not one line of text at the corner"
done
changed=$(differing_pixels "$WORK/text30.png" "$WORK/text10.png")
[ "$changed" -ge 20 ] || fail "the figure at --delay 100000 looks like the one at 30000 ($changed pixels differ)"
pass "--fps: one line of white text in the top left corner; its figure differs at --delay 100000 ($changed pixels)"
expect_signal_ends_saver TERM
PROGRAM_PID=$first_pid
expect_signal_ends_saver TERM
client_stop

# --- closed through a window manager: WM_DELETE_WINDOW ends it with status 0.
window_manager_start
start_own_window
window_managed_wait "$WINDOW"
sleep 0.5
wmctrl -i -c "$WINDOW"
program_wait_exit 3 || fail "closing the window through the window manager did not end the saver within 3 s"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "closing the window ended the saver with status $PROGRAM_STATUS"
expect_silent_program
pass "closing the window through openbox ends it with status 0, silently"

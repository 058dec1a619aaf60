#!/usr/bin/env bash
# The window, under a headless sway: titled "Vorlin" with app id vorlin, the pink ribbon moving;
# resized by the compositor, the picture fills exactly the new size; a key that types no
# character leaves it, one that does ends it with 0, as closing it does; --fullscreen covers the
# output; sharp at scale 2; hidden on another workspace it draws nothing and takes no processor
# time; --fps shows the frame rate, a figure that follows the pace; SIGINT and SIGTERM end it with
# 0 within a second, also without a delay.
# Usage: window_test.sh PROGRAM TEST_CLIENT
source "$(dirname "$0")/../../lib/sway.sh"
program=$1
require_tools grim wtype convert identify node

sway_start 1 "output HEADLESS-1 resolution 640x480"

# Starts the program in a window and waits for sway to show it.
start_window() {
    program_start "$program" "$@"
    sway_view_wait app_id vorlin >/dev/null
}

start_window
view=$(sway_view_wait app_id vorlin)
[ "$(jq -r .name <<<"$view")" = Vorlin ] || fail "the window's title is not Vorlin: $view"
wait_for_ribbon HEADLESS-1 "$WORK/grown.png" 300 15
program_running || fail "the program ended within 3 s"
expect_ribbon_moves sway_screenshot HEADLESS-1 "$WORK/first.png" "$WORK/second.png" 1 640 480 300
pass "a window titled Vorlin, app id vorlin, tiled over the 640x480 output: a pink ribbon that moves"

# Resized by the compositor: floating at 400x300 in the corner. The buffer must be exactly the new
# size: sway shows a surface at its buffer's size, so a larger one would cover its grey desktop
# beside the window, and a smaller one would leave a strip of grey inside it (a few pixels of the
# ribbon itself may have the desktop's colour).
sway_command '[app_id=vorlin] floating enable, resize set 400 300, move position 0 0'
# Until the picture has followed: the desktop's grey all around the 400x300 corner.
resized_picture() {
    sway_screenshot HEADLESS-1 "$WORK/resized.png"
    [ "$(colour_pixels "$(picture_crop "$WORK/resized.png" 240x480+400+0)" 63,63,63)" -eq $((240 * 480)) ]
}
wait_until 5 resized_picture || true
inside=$(picture_crop "$WORK/resized.png" 400x300+0+0)
expect_pink_on_black "$inside" 400 300 100
grey_inside=$(colour_pixels "$inside" 63,63,63)
grey_beside=$(colour_pixels "$(picture_crop "$WORK/resized.png" 240x480+400+0)" 63,63,63)
grey_below=$(colour_pixels "$(picture_crop "$WORK/resized.png" 400x180+0+300)" 63,63,63)
[ "$grey_inside" -lt 1200 ] || fail "resized to 400x300, $grey_inside pixels of the window show the desktop"
[ "$grey_beside" -eq $((240 * 480)) ] && [ "$grey_below" -eq $((400 * 180)) ] ||
    fail "resized to 400x300, the picture reaches beyond the window (desktop pixels beside it $grey_beside of $((240 * 480)), below it $grey_below of $((400 * 180)))"
pass "resized to 400x300 by the compositor, the picture fills exactly the new size"

# Keys, through wtype's virtual keyboard.
for key in Left F1 Shift_L Home; do
    sway_keys -k "$key"
    sleep 0.2
    program_running || fail "key $key ended the program"
done
pass "keys that type no character (Left, F1, Shift, Home) leave it running"
sway_keys q
expect_program_end 3 0 "the key q"
pass "q ends it with status 0, silently"
for key in Escape space Return; do
    start_window
    sway_keys -k "$key"
    expect_program_end 3 0 "the key $key"
done
pass "Escape, space and Return each end it with status 0"

start_window
sway_command '[app_id=vorlin] kill'
expect_program_end 3 0 "closing the window"
pass "closed by the compositor (swaymsg kill), it ends with status 0, silently"

# --- hidden: on a workspace that is not shown, the compositor asks for no frames
start_window
wait_for_ribbon HEADLESS-1 "$WORK/shown.png" 50 10
visible=$(ticks_over "$PROGRAM_PID" 2)
sway_command '[app_id=vorlin] move to workspace 2'
wait_until 5 program_idle_for_a_second || true
hidden=$(ticks_over "$PROGRAM_PID" 2)
echo "processor time in 2 s: $visible ticks shown, $hidden hidden"
[ "$hidden" -le 1 ] && [ "$visible" -gt "$hidden" ] ||
    fail "hidden on another workspace it used $hidden clock ticks in 2 s (shown: $visible)"
sway_command 'workspace 2'
wait_for_ribbon HEADLESS-1 "$WORK/back.png" 100 10
expect_pink_on_black "$WORK/back.png" 640 480 100
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 SIGTERM
sway_command 'workspace 1'
pass "hidden on another workspace it takes $hidden clock ticks in 2 s (shown: $visible), and draws again when shown; SIGTERM ends it with 0"

# --- full screen, beside a terminal that a tiled window would share the output with
sway_terminal_start 00ff00
start_window --fullscreen
shown_fullscreen() {
    [ "$(sway_view_wait app_id vorlin | jq -r .fullscreen)" = 1 ]
}
wait_until 5 shown_fullscreen || fail "--fullscreen: sway does not show the window full screen: $(sway_view_wait app_id vorlin)"
wait_for_ribbon HEADLESS-1 "$WORK/fullscreen.png" 300 15
expect_pink_on_black "$WORK/fullscreen.png" 640 480 300
terminal=$(colour_pixels "$WORK/fullscreen.png" 0,255,0)
[ "$terminal" -eq 0 ] || fail "--fullscreen: $terminal pixels of the terminal show beside the window"
kill -INT "$PROGRAM_PID"
expect_program_end 1 0 SIGINT
sway_command '[app_id=foot] kill'
pass "--fullscreen covers the whole output, over the terminal beside it; SIGINT ends it with status 0 within a second"

# Without a delay it waits only for the compositor's frames, and a signal must still get through.
start_window --delay 0
wait_for_ribbon HEADLESS-1 "$WORK/no-delay.png" 50 10
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 "SIGTERM at --delay 0"
pass "--delay 0: SIGTERM ends it with status 0 within a second"

# --- --fps: white text in the corner, another figure at another pace
corner_text() {
    convert "$1" -crop 160x40+0+0 +repage -fill black +opaque white -depth 8 "PNG24:$2"
}
for delay in 30000 100000; do
    start_window --fps --delay "$delay"
    # The first figure comes after a whole second of frames.
    figure_shown() {
        sway_screenshot HEADLESS-1 "$WORK/fps-$delay.png"
        corner_text "$WORK/fps-$delay.png" "$WORK/text-$delay.png"
        read_stats "$WORK/text-$delay.png" >/dev/null
        [ "${STATS[lit]}" -ge 100 ]
    }
    wait_until 10 figure_shown || true
    # One more second: the figure of a whole interval at this pace.
    sleep 1.5
    # The ribbon's white highlights pass through the corner now and then: the text is looked at
    # again until it stands alone in its line, up to a limit.
    figure_alone() {
        sway_screenshot HEADLESS-1 "$WORK/fps-$delay.png"
        corner_text "$WORK/fps-$delay.png" "$WORK/text-$delay.png"
        read_stats "$WORK/text-$delay.png" >/dev/null
        [ "${STATS[lit]}" -ge 100 ] && [ "${STATS[min_x]}" -ge 8 ] && [ "${STATS[max_x]}" -le 110 ] &&
            [ "${STATS[min_y]}" -ge 8 ] && [ "${STATS[max_y]}" -le 22 ]
    }
    wait_until 10 figure_alone || true
    read_stats "$WORK/text-$delay.png"
    lit=${STATS[lit]} min_x=${STATS[min_x]} max_x=${STATS[max_x]} min_y=${STATS[min_y]} max_y=${STATS[max_y]}
    # "NN.N fps": 8 characters of 12 pixels, 14 high, 8 pixels from the corner.
    [ "$lit" -ge 100 ] || fail "--fps --delay $delay: only $lit white pixels in the corner"
    [ "$min_x" -ge 8 ] && [ "$max_x" -le 110 ] && [ "$min_y" -ge 8 ] && [ "$max_y" -le 22 ] ||
        fail "--fps --delay $delay: white pixels at x $min_x..$max_x, y $min_y..$max_y, not one line at the corner"
    kill -TERM "$PROGRAM_PID"
    expect_program_end 1 0 "SIGTERM under --fps"
done
changed=$(differing_pixels "$WORK/text-30000.png" "$WORK/text-100000.png")
[ "$changed" -ge 20 ] || fail "the figure at --delay 100000 looks like the one at 30000 ($changed pixels differ)"
pass "--fps: one line of white text in the top left corner; its figure differs at --delay 100000 ($changed pixels)"

# --- scale 2: drawn at the output's pixels, not enlarged by the compositor
sway_command output HEADLESS-1 scale 2
start_window
wait_for_ribbon HEADLESS-1 "$WORK/scale2.png" 300 15
# A grown ribbon has edges enough to show it: enlarged, it never would.
fine_enough() {
    sway_screenshot HEADLESS-1 "$WORK/scale2.png"
    detail=$(fine_detail "$WORK/scale2.png")
    [ "$detail" -ge 100 ]
}
# A young ribbon seen edge on can be lit and still grey: the picture is taken again until pink.
fine_and_pink() {
    fine_enough && is_pink_on_black "$WORK/scale2.png" 640 480 100
}
wait_until 20 fine_and_pink || true
expect_pink_on_black "$WORK/scale2.png" 640 480 100
echo "at scale 2: $detail pixels of detail finer than 2x2 blocks"
[ "$detail" -ge 100 ] || fail "at scale 2 the picture has only $detail pixels finer than 2x2 blocks: it is enlarged, not drawn at the output's pixels"
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 SIGTERM
pass "at scale 2 the window is drawn at the output's pixels ($detail pixels of detail finer than 2x2 blocks)"

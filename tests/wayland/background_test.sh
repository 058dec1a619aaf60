#!/usr/bin/env bash
# --background under a headless sway with two outputs, the second at scale 2: a ribbon on each
# output, under an ordinary window (a terminal) and not over it, each output's its own ribbon
# (started in the same second, they differ), the scale-2 output's drawn at its own pixels; one
# process for every output, with no process of its own beside it. It stands still where nobody
# sees it: an output covered by a full-screen window presents no frames while the other draws on
# (its buffers, all ARGB8888, 8 bits a channel),
# and with both covered the program takes no processor time over 10 s; it draws again when
# shown, as it does when an output is turned off and on. On battery (UPower's stand-in on a
# private system bus) it stands still, over 10 s, and moves again back on mains; with
# --on-battery=keep it keeps moving. Input is not its own; SIGTERM ends it with 0 within a
# second. It chooses the software rasteriser's threads by its outputs' pixels together, and
# again when an output's mode changes, as many as when started at the new size.
# (Outputs that come and go: outputs_test.sh.)
# Usage: background_test.sh PROGRAM TEST_CLIENT
source "$(dirname "$0")/../../lib/sway.sh"
source "$(dirname "$0")/../../lib/upower_mock.sh"
program=$1
test_client=$2
require_tools grim foot convert identify node pgrep

# The battery's stand-in first, so the program finds it as its system bus: on mains for now.
upower_bus_start
upower_mock_start false

sway_start 2 "output HEADLESS-2 resolution 1280x960 scale 2"
# A terminal floating over part of the first output.
sway_terminal_start 00ff00
sway_command '[app_id=foot] floating enable, resize set 200 150, move position 20 20'
terminal_placed() {
    [ "$(sway_views | jq -c 'select(.app_id == "foot") | [.rect.x, .rect.y, .rect.width, .rect.height]')" = "[20,20,200,150]" ]
}
wait_until 5 terminal_placed || fail "sway did not float the terminal at 20,20, 200x150: $(sway_views)"

# Started just after a whole second, so both ribbons would share a seed without their offsets.
"$test_client" next-second
program_start "$program" --background
# Grown for a while, so that both ribbons have their shapes.
wait_for_ribbon HEADLESS-1 "$WORK/early.png" 3000 20
wait_for_ribbon HEADLESS-2 "$WORK/early-2.png" 12000 20
[ -z "$(child_processes "$PROGRAM_PID")" ] || fail "the program runs processes of its own: $(child_processes "$PROGRAM_PID")"
# Stopped at one moment, for the screenshots.
kill -STOP "$PROGRAM_PID"
sway_screenshot HEADLESS-1 "$WORK/one.png"
sway_screenshot HEADLESS-2 "$WORK/two.png"
kill -CONT "$PROGRAM_PID"

# The terminal's rectangle painted black, the rest of the first output is the ribbon.
convert "$WORK/one.png" -fill black -draw 'rectangle 20,20 219,169' -depth 8 "PNG24:$WORK/one-beside.png"
expect_pink_on_black "$WORK/one-beside.png" 640 480 300
expect_pink_on_black "$WORK/two.png" 1280 960 300
terminal=$(colour_pixels "$(picture_crop "$WORK/one.png" 200x150+20+20)" 0,255,0)
# (Its text cursor takes a few.)
[ "$terminal" -ge $((200 * 150 * 99 / 100)) ] || fail "only $terminal of the terminal's $((200 * 150)) pixels show over the background"
[ "$(colour_pixels "$WORK/one.png" 63,63,63)" -lt 3072 ] || fail "the desktop's grey shows beside the background"
pass "a pink ribbon on each output, under the terminal ($terminal pixels of it intact), one process for both"

# The same ribbon on both would be the same picture at the same logical size.
convert "$WORK/two.png" -sample 50% -depth 8 "PNG24:$WORK/two-half.png"
convert "$WORK/two-half.png" -fill black -draw 'rectangle 20,20 219,169' -depth 8 "PNG24:$WORK/two-beside.png"
difference=$(lit_difference "$WORK/one-beside.png" "$WORK/two-beside.png")
echo "the two outputs: a fraction $difference of the lit pixels differ"
awk -v d="$difference" 'BEGIN { exit !(d > 0.5) }' ||
    fail "the two outputs draw much the same ribbon ($difference of the lit pixels differ)"
detail=$(fine_detail "$WORK/two.png")
[ "$detail" -ge 100 ] ||
    fail "the scale-2 output has only $detail pixels finer than 2x2 blocks: enlarged, not drawn at its pixels"
pass "two different ribbons ($difference of the lit pixels differ); the scale-2 output drawn at its own pixels ($detail pixels of fine detail)"
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 SIGTERM

# --- covered: the frames each output's surface presents, as libwayland's log of the program's
# requests tells them (so this run is not silent)
program_start env WAYLAND_DEBUG=client "$program" --background
wait_for_ribbon HEADLESS-2 "$WORK/logged.png" 100 10
sway_command '[app_id=foot] fullscreen enable'
fullscreen_terminal() {
    [ "$(sway_views | jq -r 'select(.app_id == "foot") | .fullscreen' | head -n 1)" = 1 ]
}
wait_until 5 fullscreen_terminal || fail "sway did not make the terminal full screen"
# The compositor's word reaches the program within a frame or two: a second in which one
# surface alone presents frames, then two more seconds measured.
one_drawing() {
    from=$(($(wc -l <"$WORK/stderr") + 1))
    sleep 1
    [ "$(surface_commits "$WORK/stderr" "$from" | wc -l)" -eq 1 ]
}
wait_until 5 one_drawing || true
from=$(($(wc -l <"$WORK/stderr") + 1))
sleep 2
mapfile -t commits < <(surface_commits "$WORK/stderr" "$from")
echo "in 2 s under a full-screen terminal on the first output: ${commits[*]:-no frames}"
[ ${#commits[@]} -eq 1 ] && [ "${commits[0]%% *}" -ge 20 ] ||
    fail "under a full-screen window on the first output, the surfaces presented ${commits[*]:-nothing} in 2 s; one should present none, the other draw on"
sway_command '[app_id=foot] fullscreen disable'
both_drawing() {
    from=$(($(wc -l <"$WORK/stderr") + 1))
    sleep 1
    [ "$(surface_commits "$WORK/stderr" "$from" | awk '$1 >= 5' | wc -l)" -eq 2 ]
}
wait_until 5 both_drawing || fail "the covered output's surface presents no frames again once the window is no longer full screen"
pass "under a full-screen window its output's surface presents no frames, the other draws on; shown again, both draw"
# Its buffers are 8 bits a channel: every wl_shm buffer the driver makes for it is ARGB8888
# (wl_shm's format 0), its alpha written as 1; none XRGB2101010, which weston's software renderer
# shows black and sway converts at great cost, and none XRGB8888, whose fourth byte llvmpipe
# leaves at the blend's alpha and weston's software renderer reads as alpha.
mapfile -t formats < <(grep -o 'wl_shm_pool@[0-9]*\.create_buffer([^)]*)' "$WORK/stderr" | sed 's/.*, //; s/)$//' | sort -u)
[ ${#formats[@]} -ge 1 ] || fail "the log shows no wl_shm buffer of the program's"
[ "${formats[*]}" = 0 ] || fail "the program's buffers have the wl_shm formats ${formats[*]}, not only ARGB8888 (0)"
pass "every buffer it presents is ARGB8888"
kill -TERM "$PROGRAM_PID"
program_wait_exit 1 || fail "SIGTERM did not end the logged run within a second"

# Both outputs covered: no processor time over 10 s; then shown again, drawing.
sway_command '[app_id=foot] floating disable'
program_start "$program" --background
wait_for_ribbon HEADLESS-2 "$WORK/before-cover.png" 100 10
sway_command '[app_id=foot] fullscreen enable'
sway_command 'focus output HEADLESS-2'
foot --override="colors.background=0000ff" sleep 1000 >"$WORK/foot2.log" 2>&1 </dev/null &
track_pid $!
wait_until 10 bash -c "[ \$(swaymsg -t get_tree -r | jq '[.. | objects | select(.app_id == \"foot\")] | length') -eq 2 ]" ||
    fail "the second terminal did not appear"
sway_command '[app_id=foot] fullscreen enable'
wait_until 5 bash -c "[ \$(swaymsg -t get_tree -r | jq '[.. | objects | select(.app_id == \"foot\" and .fullscreen_mode == 1)] | length') -eq 2 ]" ||
    fail "the two terminals are not both full screen: $(sway_views)"
wait_until 5 program_idle_for_a_second || true
covered=$(ticks_over "$PROGRAM_PID" 10)
echo "both outputs covered by full-screen windows: $covered clock ticks in 10 s"
[ "$covered" -le 3 ] || fail "with both outputs covered by full-screen windows the program took $covered clock ticks in 10 s"
sway_command '[app_id=foot] kill'
wait_for_ribbon HEADLESS-1 "$WORK/uncovered-1.png" 100 10
wait_for_ribbon HEADLESS-2 "$WORK/uncovered-2.png" 100 10
drawing=$(ticks_over "$PROGRAM_PID" 10)
echo "uncovered: $drawing clock ticks in 10 s"
[ "$drawing" -gt $((covered + 10)) ] || fail "uncovered, the program took only $drawing clock ticks in 10 s (covered: $covered)"
pass "both outputs covered by full-screen windows: $covered clock ticks in 10 s; uncovered it draws both again ($drawing ticks)"

# Turned off and on again (headless sway 1.7 keeps the output active, and says so, so there is
# nothing to wait for between the two): the output has its ribbon again, from the same process.
sway_command output HEADLESS-2 disable
program_running || fail "the program ended when an output was turned off"
sway_command output HEADLESS-2 enable
wait_for_ribbon HEADLESS-2 "$WORK/again.png" 100 5
[ -z "$(child_processes "$PROGRAM_PID")" ] || fail "the program started processes of its own"
pass "an output turned off and on again has its ribbon again"

# Input is the desktop's: keys go to the terminal, and do not end the background.
sway_terminal_start 00ff00
sway_keys -k q -k Return
program_running || fail "a key ended the background"
pass "keys do not end it"

kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 SIGTERM
pass "SIGTERM ends it with 0 within a second, silently"
sway_command '[app_id=foot] kill'

# --- on battery, as UPower says it
upower_set_on_battery true
program_start "$program" --background
# On battery from the start: it stands still from its first frame on.
wait_until 10 program_idle_for_a_second || true
resting=$(ticks_over "$PROGRAM_PID" 10)
echo "on battery: $resting clock ticks in 10 s"
[ "$resting" -le 3 ] || fail "on battery the background took $resting clock ticks in 10 s"
upower_set_on_battery false
wait_for_ribbon HEADLESS-1 "$WORK/mains-1.png" 100 10
expect_ribbon_moves sway_screenshot HEADLESS-1 "$WORK/mains-a.png" "$WORK/mains-b.png" 1 640 480 100
upower_set_on_battery true
wait_until 10 program_idle_for_a_second || true
resting_again=$(ticks_over "$PROGRAM_PID" 10)
[ "$resting_again" -le 3 ] || fail "on battery again the background took $resting_again clock ticks in 10 s"
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 "SIGTERM on battery"
program_start "$program" --background --on-battery=keep
wait_for_ribbon HEADLESS-1 "$WORK/keep-1.png" 100 10
kept=$(ticks_over "$PROGRAM_PID" 10)
echo "on battery with --on-battery=keep: $kept clock ticks in 10 s"
[ "$kept" -gt 20 ] || fail "--on-battery=keep: on battery it took only $kept clock ticks in 10 s"
expect_ribbon_moves sway_screenshot HEADLESS-1 "$WORK/keep-a.png" "$WORK/keep-b.png" 1 640 480 100
kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 "SIGTERM with --on-battery=keep"
upower_set_on_battery false
pass "on battery it stands still ($resting, then $resting_again clock ticks in 10 s), on mains it moves; --on-battery=keep keeps it moving ($kept ticks)"

# --- the software rasteriser's threads, chosen before EGL starts by the outputs' pixels together
# and the pace: the program runs as many threads as Mesa starts for it when LP_NUM_THREADS is set
# to the count it should choose (one for both outputs here at the default pace), so the figures
# are Mesa's own whatever it starts besides. A count the user set stays.
# Prints the thread count of the program started with the given environment and arguments, once
# it draws, and ends it.
program_threads() {
    program_start env "$@"
    wait_for_ribbon HEADLESS-2 "$WORK/threads.png" 50 10
    sleep 1
    ls "/proc/$PROGRAM_PID/task" | wc -l
    kill -TERM "$PROGRAM_PID"
    program_wait_exit 1 || fail "SIGTERM did not end the program ($*) within a second"
}
# Row: name | the environment and arguments | the same with the count it should get set.
rows=(
    "two outputs at the default pace|$program --background|LP_NUM_THREADS=1 $program --background"
    "no delay: the driver's own count|$program --background --delay 0|LP_NUM_THREADS= $program --background --delay 0"
    "the user's count|LP_NUM_THREADS=3 $program --background|LP_NUM_THREADS=3 $program --background --delay 0"
)
references=()
for row in "${rows[@]}"; do
    IFS='|' read -r name invocation reference <<<"$row"
    read -r -a words <<<"$invocation"
    read -r -a reference_words <<<"$reference"
    threads=$(program_threads "${words[@]}")
    expected=$(program_threads "${reference_words[@]}")
    [ -n "$threads" ] && [ "$threads" = "$expected" ] ||
        fail "$name: the program runs $threads threads, where with $reference it runs $expected"
    [[ " ${references[*]} " != *" $expected "* ]] ||
        fail "$name: $reference gives $expected threads, as another row's reference does: the rows cannot tell the counts apart"
    references+=("$expected")
    pass "$name: threads $threads, as with $reference"
done

# A mode change that needs more threads: the program started small and switched to 3840x2160 runs
# as many as one started at that size.
program_start "$program" --background
wait_for_ribbon HEADLESS-2 "$WORK/small.png" 50 10
small=$(ls "/proc/$PROGRAM_PID/task" | wc -l)
sway_command output HEADLESS-1 resolution 3840x2160
wait_for_ribbon HEADLESS-1 "$WORK/large.png" 100 10
grown() {
    [ "$(ls "/proc/$PROGRAM_PID/task" | wc -l)" -gt "$small" ]
}
wait_until 5 grown || true
switched=$(ls "/proc/$PROGRAM_PID/task" | wc -l)
kill -TERM "$PROGRAM_PID"
program_wait_exit 1 || fail "SIGTERM did not end the program after the mode change"
started_large=$(program_threads "$program" --background)
sway_command output HEADLESS-1 resolution 640x480
[ "$switched" = "$started_large" ] && [ "$switched" -gt "$small" ] ||
    fail "after a change to 3840x2160 the program runs $switched threads (at 640x480: $small); one started at 3840x2160 runs $started_large"
pass "after a mode change to 3840x2160 it runs $switched threads, as one started at that size does ($small at 640x480)"

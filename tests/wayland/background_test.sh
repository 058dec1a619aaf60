#!/usr/bin/env bash
# --background under a headless sway with two outputs, the second at scale 2: a ribbon on each
# output, under an ordinary window (a terminal) and not over it, each output's its own ribbon
# (started in the same second, they differ), the scale-2 output's drawn at its own pixels; one
# process per output; an output hidden under a full-screen window takes no processor time and
# draws again when shown, as does one turned off and on; input is not its own; SIGTERM ends it
# and every process of it with 0 within a second, and they end with it when it is killed outright.
# Each process of a ribbon chooses the software rasteriser's threads by its output's size.
# (Outputs that come and go: outputs_test.sh.)
# Usage: background_test.sh PROGRAM TEST_CLIENT
source "$(dirname "$0")/../../lib/sway.sh"
program=$1
test_client=$2
require_tools grim foot convert identify node pgrep

sway_start 2 "output HEADLESS-2 resolution 1280x960 scale 2"
# A terminal floating over part of the first output.
sway_terminal_start 00ff00
sway_command '[app_id=foot] floating enable, resize set 200 150, move position 20 20'
sleep 0.5

# Started just after a whole second, so both ribbons would share a seed without their offsets.
"$test_client" next-second
program_start "$program" --background
wait_for_ribbon HEADLESS-1 "$WORK/early.png" 100 10
sleep 4
mapfile -t ribbons < <(child_processes "$PROGRAM_PID")
[ ${#ribbons[@]} -eq 2 ] || fail "two outputs, but the program runs ${#ribbons[@]} processes of ribbons: ${ribbons[*]}"
# Both stopped at one moment, for the screenshots.
kill -STOP "${ribbons[@]}"
sway_screenshot HEADLESS-1 "$WORK/one.png"
sway_screenshot HEADLESS-2 "$WORK/two.png"
kill -CONT "${ribbons[@]}"

# The terminal's rectangle painted black, the rest of the first output is the ribbon.
convert "$WORK/one.png" -fill black -draw 'rectangle 20,20 219,169' -depth 8 "PNG24:$WORK/one-beside.png"
expect_pink_on_black "$WORK/one-beside.png" 640 480 300
expect_pink_on_black "$WORK/two.png" 1280 960 300
terminal=$(colour_pixels "$(picture_crop "$WORK/one.png" 200x150+20+20)" 0,255,0)
# (Its text cursor takes a few.)
[ "$terminal" -ge $((200 * 150 * 99 / 100)) ] || fail "only $terminal of the terminal's $((200 * 150)) pixels show over the background"
[ "$(colour_pixels "$WORK/one.png" 63,63,63)" -lt 3072 ] || fail "the desktop's grey shows beside the background"
pass "a pink ribbon on each output, under the terminal ($terminal pixels of it intact), one process per output"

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

# --- hidden: the terminal full screen over the first output
ticks_in_two_seconds() {
    local pid before=()
    for pid in "$@"; do
        before+=("$(cpu_ticks "$pid")")
    done
    sleep 2
    local index=0
    for pid in "$@"; do
        echo $(($(cpu_ticks "$pid") - before[index]))
        index=$((index + 1))
    done
}
# Of the two processes' ticks, one idle (at most 1 tick) and one drawing.
expect_one_idle() {
    local what=$1 first=$2 second=$3
    echo "$what: the processes took $first and $second clock ticks in 2 s"
    { [ "$first" -le 1 ] && [ "$second" -gt 1 ]; } || { [ "$second" -le 1 ] && [ "$first" -gt 1 ]; } ||
        fail "$what: the processes took $first and $second clock ticks in 2 s; one should be idle, the other drawing"
}
sway_command '[app_id=foot] fullscreen enable'
sleep 0.5
mapfile -t ticks < <(ticks_in_two_seconds "${ribbons[@]}")
expect_one_idle "under a full-screen terminal" "${ticks[@]}"
sway_command '[app_id=foot] fullscreen disable'
wait_for_ribbon HEADLESS-1 "$WORK/shown.png" 100 5
pass "hidden under a full-screen window a ribbon takes no processor time, and it draws again when shown"

# Turned off and on again (sway 1.7 keeps the output and moves its layers meanwhile): the
# output has its ribbon again, from the same process.
sway_command output HEADLESS-2 disable
sleep 1
program_running || fail "the program ended when an output was turned off"
sway_command output HEADLESS-2 enable
wait_for_ribbon HEADLESS-2 "$WORK/again.png" 100 5
[ "$(child_processes "$PROGRAM_PID" | wc -l)" -eq 2 ] || fail "the second output came back with another number of processes"
pass "an output turned off and on again has its ribbon again"

# Input is the desktop's: keys go to the terminal, and do not end the background.
sway_keys -k q -k Return
sleep 0.5
program_running || fail "a key ended the background"
pass "keys do not end it"

kill -TERM "$PROGRAM_PID"
expect_program_end 1 0 SIGTERM
left=$(for pid in "${ribbons[@]}"; do kill -0 "$pid" 2>/dev/null && echo "$pid"; done)
[ -z "$left" ] || fail "processes of ribbons still run after SIGTERM: $left"
pass "SIGTERM ends it with 0 within a second, with every process of its ribbons, silently"

# --- the software rasteriser's threads, chosen before EGL starts by each output's size and the
# pace: each process of a ribbon runs as many threads as Mesa starts for it when LP_NUM_THREADS
# is set to the count it should choose (one for both outputs here at the default pace), so the
# figures are Mesa's own whatever it starts besides. A count the user set stays.
# Prints the thread counts of the ribbons' processes of the program started with the given
# environment and arguments, once they draw, and ends it.
ribbon_threads() {
    program_start env "$@"
    wait_for_ribbon HEADLESS-2 "$WORK/threads.png" 50 10
    sleep 1
    local pid
    for pid in $(child_processes "$PROGRAM_PID"); do
        ls "/proc/$pid/task" | wc -l
    done | sort -n | tr '\n' ' ' | sed 's/ $//'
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
    threads=$(ribbon_threads "${words[@]}")
    expected=$(ribbon_threads "${reference_words[@]}")
    [ -n "$threads" ] && [ "$threads" = "$expected" ] ||
        fail "$name: the ribbons' processes run $threads threads, where with $reference they run $expected"
    [[ " ${references[*]} " != *" $expected "* ]] ||
        fail "$name: $reference gives $expected threads, as another row's reference does: the rows cannot tell the counts apart"
    references+=("$expected")
    pass "$name: threads $threads, as with $reference"
done

# Killed outright, the supervisor cannot end its processes: they end by themselves, as their
# parent goes.
program_start "$program" --background
wait_for_ribbon HEADLESS-2 "$WORK/before-kill.png" 50 10
mapfile -t ribbons < <(child_processes "$PROGRAM_PID")
[ ${#ribbons[@]} -eq 2 ] || fail "two outputs, but ${#ribbons[@]} processes of ribbons: ${ribbons[*]}"
kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
for _ in $(seq 20); do
    left=$(for pid in "${ribbons[@]}"; do process_running "$pid" && echo "$pid"; done)
    [ -z "$left" ] && break
    sleep 0.05
done
[ -z "$left" ] || fail "the processes of ribbons $left run on 1 s after their supervisor was killed"
pass "with its supervisor killed (SIGKILL), every process of a ribbon ends within a second"

#!/usr/bin/env bash
# Outputs that come and go while --background and --overlay run: under a sway whose outputs are
# windows of another sway (so that one can be unplugged, as a monitor is), an output added gets
# a ribbon of its own from the same process, an output unplugged loses its ribbon, and the other
# outputs' ribbons draw on; the outputs' changes of size are followed. The program starts no
# other process. Each role ends on SIGTERM with 0.
# Usage: outputs_test.sh PROGRAM TEST_CLIENT
source "$(dirname "$0")/../../lib/sway.sh"
program=$1
require_tools grim node convert

sway_start 1 "output HEADLESS-1 resolution 1200x480"
sway_start_nested 2

# The program draws every output itself: it runs no process of its own.
expect_one_process() {
    [ -z "$(child_processes "$PROGRAM_PID")" ] || fail "$1: the program runs processes of its own: $(child_processes "$PROGRAM_PID")"
}

# The output's ribbon moves: two screenshots a second apart differ in 100 pixels or more.
expect_moving() {
    local output=$1 changed
    sway_screenshot "$output" "$WORK/$output-a.png"
    sleep 1
    sway_screenshot "$output" "$WORK/$output-b.png"
    changed=$(differing_pixels "$WORK/$output-a.png" "$WORK/$output-b.png")
    [ "$changed" -ge 100 ] || fail "the ribbon on $output does not move ($changed pixels changed in 1 s)"
}

for role in background overlay; do
    # Two outputs: WL-1 and WL-2 at first, WL-1 and the one added for the first role next.
    mapfile -t outputs < <(sway_output_names)
    [ ${#outputs[@]} -eq 2 ] || fail "the inner sway has ${#outputs[@]} outputs, not 2: ${outputs[*]}"
    first=${outputs[0]}
    second=${outputs[1]}
    program_start "$program" "--$role"
    wait_for_ribbon "$first" "$WORK/$role-1.png" 100 10
    wait_for_ribbon "$second" "$WORK/$role-2.png" 100 10
    expect_one_process "--$role on two outputs"

    sway_command create_output
    added=$(sway_output_names | grep -vxF -e "$first" -e "$second" | head -n 1)
    [ -n "$added" ] || fail "create_output made no output: $(sway_output_names | tr '\n' ' ')"
    # A new ribbon is small at first: grown, it is drawn at the output's new size.
    wait_for_ribbon "$added" "$WORK/$role-added.png" 300 20
    expect_one_process "--$role, an output added"
    # Three windows now share the outer output: every output is narrower, and each ribbon
    # follows its output's new size.
    size=$(swaymsg -t get_outputs -r | jq -r --arg name "$added" '.[] | select(.name == $name) | "\(.rect.width) \(.rect.height)"')
    read -r width height <<<"$size"
    # A young ribbon seen edge on can be lit and still grey: pink within a limit.
    wait_for_pink_on_black 10 sway_screenshot "$added" "$WORK/$role-added.png" "$width" "$height" 100
    sway_screenshot "$first" "$WORK/$role-narrower.png"
    expect_pink_on_black "$WORK/$role-narrower.png" "$width" "$height" 100
    pass "--$role: an output added ($added, ${width}x$height) gets a ribbon of its own; the others follow their new size"

    sway_unplug "$second"
    expect_one_process "--$role, an output unplugged"
    program_running || fail "--$role: the program ended when an output was unplugged"
    expect_moving "$first"
    expect_moving "$added"
    pass "--$role: an output unplugged ($second) loses its ribbon; the other outputs' ribbons draw on"

    kill -TERM "$PROGRAM_PID"
    expect_program_end 1 0 "SIGTERM to --$role"
    pass "--$role: SIGTERM ends it with 0"
done

#!/usr/bin/env bash
# The screensaver's full screen on a desk of several monitors, under Wine: every monitor gets a
# window of its own, exactly its area, with a ribbon of its own (from its own seed, at its own
# aspect), and input on any of them ends them all. Run at 150% scaling (144
# DPI), where a program that declared no DPI awareness would be given a smaller, scaled window
# on Windows: the windows still cover the monitors pixel for pixel. Beyond the most monitors the
# saver keeps ribbons for, the rest are covered black.
#
# The monitors are RandR monitors of one Xvfb screen (xrandr --setmonitor), which Wine takes as
# Windows' monitors when its X11 driver does not use XRandR itself (UseXRandR=N, read as its
# processes start).
# Usage: monitors_test.sh VORLIN_SCR SAVER_TEST_HOST
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
scr=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
host=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -f "$scr" ] || fail "no screensaver at $1"
[ -f "$host" ] || fail "no test host at $2"
require_tools wine xrandr xwd xwininfo convert

# Whether Windows (Wine) lists exactly the monitors given, in any order.
expect_windows_monitors() {
    local seen wanted geometry
    seen=$(timeout 20 wine "$host" monitors 2>/dev/null | tr -d '\r' | sort)
    wanted=$(for geometry in "$@"; do
        echo "monitor ${geometry#*+} ${geometry%%+*}" | sed 's/+/,/'
    done | sort)
    [ "$seen" = "$wanted" ] || fail "Wine lists the monitors as: $(tr '\n' ';' <<<"$seen") not $(tr '\n' ';' <<<"$wanted")"
}

# The saver's windows (X windows titled "Vorlin"), "WIDTHxHEIGHT+LEFT+TOP" a line each, sorted.
saver_windows() {
    local window
    for window in $(xdotool search --onlyvisible --name '^Vorlin$' 2>/dev/null); do
        xwininfo -id "$window" | awk '
            /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
            /Width:/ {w = $2} /Height:/ {h = $2} END {printf "%sx%s+%s+%s\n", w, h, x, y}'
    done | sort
}

# Puts the pointer at X,Y, starts the saver and waits until it has one window per monitor given,
# each exactly that monitor.
start_on_monitors() {
    local pointer=$1 wanted seen=""
    shift
    wanted=$(printf '%s\n' "$@" | sort)
    xdotool mousemove ${pointer/,/ }
    program_start wine "$scr" /s
    for _ in $(seq 100); do
        seen=$(saver_windows)
        [ "$seen" = "$wanted" ] && break
        program_running || fail "the saver ended at start"
        sleep 0.1
    done
    [ "$seen" = "$wanted" ] ||
        fail "the saver's windows are $(tr '\n' ' ' <<<"$seen"), not one per monitor: $(tr '\n' ' ' <<<"$wanted")"
    program_running || fail "the saver ended by itself"
}

# Input that ends every window: within 2 s the saver is gone with status 0, no window left.
expect_input_ends_all() {
    local name=$1
    shift
    "$@"
    program_wait_exit 2 || fail "$name did not end the saver within 2 s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "$name ended the saver with status $PROGRAM_STATUS"
    expect_silent_program
    [ -z "$(saver_windows)" ] || fail "$name: windows titled Vorlin are left: $(saver_windows | tr '\n' ' ')"
}

# Cuts the monitor GEOMETRY out of the screenshot SHOT into FILE.
crop_monitor() {
    convert "$1" -crop "$2" +repage "$3" || fail "convert could not cut $2 out of $1"
}

# --- Three monitors side by side: two alike, and one turned upright.
left=640x480+0+0 middle=640x480+640+0 upright=360x480+1280+0
xserver_start 1640x480x24
set_monitors "$left" "$middle" "$upright"
wine_prefix_start
wine_prefix_set 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD 144
wine_prefix_use_randr_monitors
expect_windows_monitors "$left" "$middle" "$upright"
pass "Wine lists the three RandR monitors as Windows' monitors"

# The pointer starts near the edge between the first two monitors.
start_on_monitors 638,240 "$left" "$middle" "$upright"
pass "at 144 DPI, a window over each monitor, exactly its area: $(saver_windows | tr '\n' ' ')"
# With "quiet", a new screenshot of the screen, cut into the three monitors, each checked quietly
# for a pink ribbon on black (for waiting until they show one); else the last one, checked aloud.
monitors_pink() {
    local quiet=${1:-} monitor geometry width rest height
    if [ -n "$quiet" ]; then
        try_screenshot screenshot "$(root_window)" "$WORK/desk.png" || return 1
    fi
    for monitor in left middle upright; do
        geometry=${!monitor}
        crop_monitor "$WORK/desk.png" "$geometry" "$WORK/$monitor.png"
        IFS=x read -r width rest <<<"$geometry"
        height=${rest%%+*}
        if [ -n "$quiet" ]; then
            is_pink_on_black "$WORK/$monitor.png" "$width" "$height" 200 || return 1
        else
            expect_pink_on_black "$WORK/$monitor.png" "$width" "$height" 200
        fi
    done
}
wait_until 20 monitors_pink quiet || true
monitors_pink
program_running || fail "the saver ended by itself"
pass "each monitor shows a pink ribbon on black, the upright one too"
correlation=$(pictures correlation "$(picture_as_ppm "$WORK/left.png")" "$(picture_as_ppm "$WORK/middle.png")")
awk -v c="$correlation" 'BEGIN { exit !(c < 0.5) }' ||
    fail "the two monitors of the same size show the same picture (correlation $correlation): one seed for both"
pass "the two monitors of one size show different ribbons (correlation $correlation): a seed each"

# The pointer crosses from one monitor's window to the next: 3 px is no move away.
xdotool mousemove 641 240
sleep 1
program_running || fail "a move of 3 px across the edge between two monitors ended the saver"
pass "a move of 3 px across the edge between two monitors' windows does not end it"
expect_input_ends_all "a key" xdotool key a
pass "a key ends all three windows with status 0"

start_on_monitors 1500,240 "$left" "$middle" "$upright"
wait_until 20 monitors_pink quiet || true  # drawing, so handling input
expect_input_ends_all "a click on the upright monitor" xdotool click 1
pass "a click on the third monitor ends them all with status 0"

# --- More monitors than ribbons: seventeen, in a grid of five by four.
cells=()
for index in $(seq 0 16); do
    cells+=("128x96+$(((index % 5) * 128))+$((index / 5 * 96))")
done
wine_prefix_end || fail "the prefix did not end cleanly"
kill "$XSERVER_PID"
wait "$XSERVER_PID" 2>/dev/null
xserver_start 640x384x24
set_monitors "${cells[@]}"
wine_prefix_restart
expect_windows_monitors "${cells[@]}"
start_on_monitors 64,48 "${cells[@]}"
# The cells without a lit pixel, in DARK: young ribbons may not have reached their cell's view yet.
dark_cells() {
    local cell
    dark=()
    try_screenshot screenshot "$(root_window)" "$WORK/grid.png" || return 1
    for cell in "${cells[@]}"; do
        crop_monitor "$WORK/grid.png" "$cell" "$WORK/cell.png"
        read_stats "$WORK/cell.png" >/dev/null
        [ "${STATS[lit]}" -ge 1 ] || dark+=("$cell")
    done
    [ ${#dark[@]} -eq 1 ]
}
wait_until 30 dark_cells || true
program_running || fail "the saver ended by itself"
[ ${#dark[@]} -eq 1 ] ||
    fail "${#dark[@]} of the 17 monitors show no ribbon (${dark[*]}), not one: the saver keeps 16 ribbons"
pass "seventeen monitors: each has a window, sixteen a ribbon and one (${dark[0]}) black"
# The pointer, which started on the first monitor, moves to the black one.
IFS='x+' read -r _ _ dark_left dark_top <<<"${dark[0]}"
expect_input_ends_all "a move to the black monitor" \
    xdotool mousemove $((dark_left + 64)) $((dark_top + 48))
pass "a move onto the black monitor ends all seventeen windows with status 0"

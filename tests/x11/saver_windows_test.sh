#!/usr/bin/env bash
# The saver in a real X server, in each of the places it can be told to draw: a window another
# client made, by --window-id or by XSCREENSAVER_WINDOW, the root window, and the mixes in which
# one of them must win. In each: a pink ribbon that moves, in that window and nowhere else;
# SIGTERM ends it within a second, by the signal; destroying the window ends it with status 0.
# Then the software rasteriser's threads the saver asks for, by the window's size and the pace.
# Usage: saver_windows_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
require_tools convert compare xwininfo

xserver_start
root=$(root_window)
[ -n "$root" ] || fail "xwininfo finds no root window"

# The target is where the saver must draw; the decoy, elsewhere on the screen, is a window it
# must leave alone.
target_geometry=640x480+0+0
decoy_geometry=400x300+800+600

# Row: name, then the environment and arguments of the saver, in which TARGET, TARGET_DECIMAL
# and DECOY stand for the windows' ids, and ROOT marks the row that draws on the root window.
rows=(
    "window-id|--window-id TARGET"
    "variable|XSCREENSAVER_WINDOW=TARGET"
    "root|ROOT --root"
    "root and variable|XSCREENSAVER_WINDOW=TARGET --root"
    "variable and window-id|XSCREENSAVER_WINDOW=DECOY --root --window-id TARGET_DECIMAL"
)

# The row's words with the windows' ids in place.
row_words() {
    local word
    for word in $1; do
        word=${word//TARGET_DECIMAL/$((target))}
        word=${word//TARGET/$target}
        word=${word//DECOY/$decoy}
        [ "$word" = ROOT ] || echo "$word"
    done
}

for row in "${rows[@]}"; do
    name=${row%%|*}
    invocation=${row#*|}
    echo "--- $name: $invocation"
    if [[ $invocation == ROOT* ]]; then
        client_stop
        target=$root decoy=""
        width=1280 height=1024
    else
        client_windows "$target_geometry" "$decoy_geometry"
        target=${CLIENT_WINDOWS[0]} decoy=${CLIENT_WINDOWS[1]}
        width=640 height=480
    fi
    mapfile -t words < <(row_words "$invocation")

    saver_start "${words[@]}"
    WINDOW=$target
    # The ribbon is still small in its first seconds: the check waits for it.
    expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 1 "$width" "$height" 500
    program_running || fail "$name: the saver ended while it drew"
    if [ -n "$decoy" ]; then
        # The whole screen with the target painted over: not one lit pixel on the decoy or the
        # root window.
        screenshot "$root" "$WORK/screen.png"
        convert "$WORK/screen.png" -fill black -draw "rectangle 0,0 639,479" "$WORK/outside.png"
        outside=$(lit_fraction "$WORK/outside.png")
        awk -v lit="$outside" 'BEGIN { exit !(lit == 0) }' ||
            fail "$name: a fraction $outside of the screen outside the target window is lit"
    fi
    pass "$name: a pink ribbon that moves, in window $target only"

    if [ "$name" = window-id ]; then
        # A new size is followed: the picture fills the window, centred, pixels square.
        xdotool windowsize "$target" 1000 300
        window_size_wait "$target" 1000x300
        wait_until 20 ribbon_in_band screenshot "$target" "$WORK/wide.png" 1000 300 100 x 125 875 || true
        expect_pink_on_black "$WORK/wide.png" 1000 300 100
        [ "${STATS[min_x]}" -ge 125 ] && [ "${STATS[max_x]}" -le 875 ] ||
            fail "in the window made 1000x300 the ribbon spans x ${STATS[min_x]}..${STATS[max_x]}, not the band 125..875 about the centre"
        pass "$name: resized by its owner to 1000x300, the picture fills it"
    fi

    expect_signal_ends_saver TERM
    pass "$name: SIGTERM ends it within a second, by the signal"
    if [ -z "$decoy" ]; then
        # What it drew stays on the root window until it is painted again.
        client_windows
        client_clear "$root"
    fi

    if [ -n "$decoy" ]; then
        saver_start "${words[@]}"
        size=$(window_size "$target")  # as the row left it
        wait_for_pink_on_black 20 screenshot "$target" "$WORK/drawing.png" "${size%x*}" "${size#*x}" 1 >/dev/null
        program_running || fail "$name: the saver ended as it began to draw"
        client_destroy "$target"
        program_wait_exit 2 || fail "$name: the saver still runs 2 s after its window was destroyed"
        [ "$PROGRAM_STATUS" -eq 0 ] || fail "$name: destroying its window ended it with status $PROGRAM_STATUS"
        expect_silent_program
        pass "$name: destroying the window ends it with status 0, silently"
    fi
done
client_stop

# --- the software rasteriser's threads, by the window's size and the pace: the saver runs as
# many threads as Mesa starts for it when LP_NUM_THREADS is set to the count it should choose,
# so the figures are Mesa's own whatever it starts besides. A count the user set stays.
# Prints the threads of the saver started with the given environment and arguments, once it
# draws, and ends it.
saver_threads() {
    saver_start "$@"
    sleep 1.5
    program_running || fail "the saver ($*) ended within 1.5 s"
    ls "/proc/$PROGRAM_PID/task" | wc -l
    kill -TERM "$PROGRAM_PID"
    program_wait_exit 1 || fail "SIGTERM did not end the saver ($*) within a second"
}

client_windows 3840x2160+0+0
large=${CLIENT_WINDOWS[0]}
# Row: name | the saver's environment and arguments | the same with the count it should get
# set, as a reference.
rows=(
    "the root window, 1280x1024, default pace|--root|LP_NUM_THREADS=1 --root"
    "a window of 3840x2160|--window-id $large|LP_NUM_THREADS=2 --window-id $large"
    "no delay: the driver's own count|--root --delay 0|LP_NUM_THREADS= --root"
    "the user's count|LP_NUM_THREADS=3 --root|LP_NUM_THREADS=3 --root --delay 0"
)
references=()
for row in "${rows[@]}"; do
    IFS='|' read -r name invocation reference <<<"$row"
    read -r -a words <<<"$invocation"
    read -r -a reference_words <<<"$reference"
    threads=$(saver_threads "${words[@]}")
    expected=$(saver_threads "${reference_words[@]}")
    [ "$threads" -eq "$expected" ] ||
        fail "$name: the saver runs $threads threads, where with $reference it runs $expected"
    [[ " ${references[*]} " != *" $expected "* ]] ||
        fail "$name: $reference gives $expected threads, as another row's reference does: the rows cannot tell the counts apart"
    references+=("$expected")
    pass "$name: $threads threads, as with $reference"
done
client_stop

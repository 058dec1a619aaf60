# The X part of the shell test harness: its own X server, the program in it, its window, keys
# and screenshots. Source this file; it brings the general part, lib/harness.sh, with it.
#
# Every test starts its own Xvfb on a display that Xvfb picks itself, so tests run side by side,
# and ends only the processes it started. Every wait has a time limit, so no test can hang.

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=pictures.sh
source "$(dirname "${BASH_SOURCE[0]}")/pictures.sh"

XSERVER_PID=""
WINDOW=""

# Starts an X server of the test's own, Xvfb with the given arguments after the display (its
# screens, an extension turned off), and sets the variable VARIABLE to its display name and
# XSERVER_PID to its process; the server ends with the test. Xvfb picks the display number
# itself and writes it to a pipe we read once the server takes connections.
# Usage: xserver_start_with VARIABLE XVFB_ARGUMENT...
xserver_start_with() {
    local variable=$1
    shift
    require_tools Xvfb
    local fifo log
    fifo=$(mktemp -u "$WORK/displayfd.XXXXXX")
    log="$fifo.log"
    mkfifo "$fifo"
    Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
    XSERVER_PID=$!
    track_pid "$XSERVER_PID"
    local number=""
    read -r -t 20 number <"$fifo" || true
    [ -n "$number" ] || fail "Xvfb $* did not report a display within 20 s: $(head -n 5 "$log")"
    printf -v "$variable" ':%s' "$number"
}

# Starts the test's X server, one screen of GEOMETRY (24-bit 1280x1024 unless given), and makes
# it the DISPLAY of the test and of what it starts.
xserver_start() {
    local geometry=${1:-1280x1024x24} display=""
    require_tools Xvfb xdotool
    xserver_start_with display -screen 0 "$geometry"
    export DISPLAY=$display
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "X server $DISPLAY did not answer"
}

# The id of the root window of the default screen of DISPLAY (DISPLAY=:N.S for screen S).
root_window() {
    xwininfo -root | awk '/Window id:/ {print $4}'
}

# Prints the id of the first visible window whose name matches PATTERN, waiting up to SECONDS
# for one; returns 1 if none came. A search that walks the window tree while another client's
# window goes away dies of the server's BadWindow error (seen when a test closes one window and
# at once looks for the next), so a failed search is tried again until the time is up.
window_search_wait() {
    local limit=$1 pattern=$2 found
    for _ in $(seq $((limit * 10))); do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits for the visible window titled "Vorlin" and sets WINDOW to its id.
window_wait() {
    WINDOW=$(window_search_wait 10 '^Vorlin$')
    [ -n "$WINDOW" ] || fail "no visible window titled Vorlin within 10 s"
}

# Starts the program (COMMAND...) as program_start does, waits for its window and fails unless
# the window has the size the toolkit gives it when the program asks for none, 300x300.
program_start_default_window() {
    program_start "$@"
    window_wait
    local size
    size=$(window_size "$WINDOW")
    [ "$size" = 300x300 ] || fail "window is $size, expected the toolkit's default 300x300"
}

# "WIDTHxHEIGHT" of a window's inside, as the X server has it.
window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ {print $2}'
}

# "X Y WIDTH HEIGHT" of a window, its position on the screen and its inner size.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2}
        /Height:/ {h = $2}
        END {print x, y, w, h}'
}

# Waits up to 5 s until window_size of WINDOW is SIZE.
window_size_wait() {
    local window=$1 size=$2
    for _ in $(seq 50); do
        [ "$(window_size "$window")" = "$size" ] && return 0
        sleep 0.1
    done
    fail "window $window is $(window_size "$window") after 5 s, expected $size"
}

# A screenshot of WINDOW as FILE (PNG); the picture tool measures it, so it needs Node too.
screenshot() {
    local window=$1 file=$2
    require_tools xwd convert node
    timeout 20 xwd -silent -id "$window" >"$WORK/shot.xwd" || fail "xwd could not read window $window"
    timeout 20 convert "xwd:$WORK/shot.xwd" "$file" || fail "convert could not write $file"
}

# Real key events through XTest, to the window given the focus first. When the key ends the
# program, xdotool's key release finds the window gone and it complains: the program's own exit
# status is the judge.
press_key() {
    local window=$1 key=$2
    xdotool windowfocus --sync "$window" key "$key" 2>/dev/null || true
}

# Presses KEY in WINDOW (the focused window when WINDOW is "focused", for a window manager's
# tests) and fails unless the program then ends within SECONDS (3 unless given), with status 0.
key_ends_program() {
    local window=$1 key=$2 seconds=${3:-3}
    if [ "$window" = focused ]; then
        xdotool key "$key"
    else
        press_key "$window" "$key"
    fi
    program_wait_exit "$seconds" || fail "key $key did not end the program within $seconds s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "key $key ended the program with status $PROGRAM_STATUS"
}

# The same, and the program has written nothing at all.
quit_with_key() {
    key_ends_program "$@"
    expect_silent_program
}

# Two screenshots of WINDOW, FIRST and SECOND, at most SECONDS apart: each a pink ribbon on black of
# WIDTH x HEIGHT with LEAST_LIT lit pixels or more, and 100 pixels or more changed between them.
# Usage: expect_moving_ribbon FIRST SECOND SECONDS WIDTH HEIGHT LEAST_LIT
expect_moving_ribbon() {
    expect_ribbon_moves screenshot "$WINDOW" "$@"
}

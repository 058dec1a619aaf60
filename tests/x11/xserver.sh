# The X part of the shell test harness: its own X server, the program in it, its window, keys
# and screenshots. Source this file; it brings the general part, tests/lib/harness.sh, with it.
#
# Every test starts its own Xvfb on a display that Xvfb picks itself, so tests run side by side,
# and ends only the processes it started. Every wait has a time limit, so no test can hang.

# shellcheck source=../lib/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/harness.sh"

XSERVER_PID=""
PROGRAM_PID=""
PROGRAM_STATUS=""
WINDOW=""

# Starts Xvfb at 24-bit depth; Xvfb writes the display number it chose to a pipe we read.
xserver_start() {
    local geometry=${1:-1280x1024x24}
    require_tools Xvfb xdotool
    mkfifo "$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
        3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
    XSERVER_PID=$!
    track_pid "$XSERVER_PID"
    local number=""
    read -r -t 20 number <"$WORK/displayfd" || true
    [ -n "$number" ] || fail "Xvfb did not report a display within 20 s: $(head -n 5 "$WORK/xvfb.log")"
    export DISPLAY=":$number"
    local tries
    for tries in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "X server $DISPLAY did not answer"
}

# Starts the program in the background with its output captured.
program_start() {
    "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
    PROGRAM_PID=$!
    track_pid "$PROGRAM_PID"
}

program_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
}

# Waits for the visible window titled "Vorlin" and sets WINDOW to its id.
window_wait() {
    WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Vorlin$' 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] || fail "no visible window titled Vorlin within 10 s"
}

# "WIDTHxHEIGHT" of a window's inside, as the X server has it.
window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ {print $2}'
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

# Waits up to SECONDS for the program to end; sets PROGRAM_STATUS. Returns 1 if it still runs.
program_wait_exit() {
    local limit=$1 waited=0
    while program_running; do
        if [ "$waited" -ge $((limit * 10)) ]; then
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$PROGRAM_PID"
    PROGRAM_STATUS=$?
    return 0
}

# Fails unless the program has written nothing at all.
expect_silent_program() {
    [ ! -s "$WORK/stdout" ] || fail "the program wrote to stdout: $(head -c 200 "$WORK/stdout")"
    [ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr: $(head -c 200 "$WORK/stderr")"
}

screenshot() {
    local window=$1 file=$2
    require_tools xwd convert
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
# tests) and fails unless the program then ends within SECONDS (3 unless given), with status 0
# and no output at all.
quit_with_key() {
    local window=$1 key=$2 seconds=${3:-3}
    if [ "$window" = focused ]; then
        xdotool key "$key"
    else
        press_key "$window" "$key"
    fi
    program_wait_exit "$seconds" || fail "key $key did not end the program within $seconds s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "key $key ended the program with status $PROGRAM_STATUS"
    expect_silent_program
}

# A pixel is lit when its brightest channel is above 10 % (26 of 255 or more): the ribbon's
# faded tail and black are below it.
LIT_PERCENT=10
LIT_LEVEL=26

# Fraction of the pixels of a picture that are lit.
lit_fraction() {
    convert "$1" -separate -evaluate-sequence max -threshold "$LIT_PERCENT%" -format '%[fx:mean]' info:
}

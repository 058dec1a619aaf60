# Helpers for tests that run the built program in a real X server. Source this file.
#
# Every test starts its own Xvfb on a display that Xvfb picks itself, so tests run side by side,
# and ends only the processes it started. Every wait has a time limit, so no test can hang.

set -u

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorlin-x11.XXXXXX")
XSERVER_PID=""
PROGRAM_PID=""
PROGRAM_STATUS=""
WINDOW=""
_started_pids=()

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/stderr" ]; then
        echo "--- program stderr:" >&2
        head -n 20 "$WORK/stderr" >&2
    fi
    exit 1
}

pass() {
    echo "ok: $*"
}

_cleanup() {
    local pid
    for pid in "${_started_pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${_started_pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap _cleanup EXIT

# A missing tool skips the test (exit 77) on a developer's machine, and fails it in CI.
require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "${CI:-}" = "true" ]; then
        fail "missing tools: ${missing[*]} (run tools/install-test-dependencies.sh)"
    fi
    echo "SKIP: missing tools: ${missing[*]} (run tools/install-test-dependencies.sh)"
    exit 77
}

# Starts Xvfb at 24-bit depth; Xvfb writes the display number it chose to a pipe we read.
xserver_start() {
    local geometry=${1:-1280x1024x24}
    require_tools Xvfb xdotool
    mkfifo "$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset \
        3>"$WORK/displayfd" >"$WORK/xvfb.log" 2>&1 &
    XSERVER_PID=$!
    _started_pids+=("$XSERVER_PID")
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
    _started_pids+=("$PROGRAM_PID")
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

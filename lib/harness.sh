# The general part of the shell test harness: a temporary folder, pass and fail, the rule for a
# missing tool, the program under test started and waited for, the end of every process a test
# started, and whether a process runs and its processor time. Source this file; tests that run the
# program in an X server source lib/xserver.sh, and those under sway lib/sway.sh, which build on it.

set -u

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorlin-test.XXXXXX")
_started_pids=()
_cleanup_steps=()
PROGRAM_PID=""
PROGRAM_STATUS=""

fail() {
    echo "FAIL: $*" >&2
    # A picture test's screenshots outlive its folder (lib/pictures.sh).
    if declare -F keep_pictures >/dev/null; then keep_pictures; fi
    # A program the test started may have said why.
    if [ -s "$WORK/stderr" ]; then
        echo "--- program stderr:" >&2
        head -n 20 "$WORK/stderr" >&2
    fi
    exit 1
}

pass() {
    echo "ok: $*"
}

# Something the test needs is missing: a developer's machine skips the test (exit 77, which
# CTest reports as skipped), CI fails it, since CI installs everything.
skip_or_fail() {
    if [ "${CI:-}" = "true" ]; then
        fail "$*"
    fi
    echo "SKIP: $*"
    exit 77
}

require_tools() {
    local tool missing=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] ||
        skip_or_fail "missing tools: ${missing[*]} (run tools/install-test-dependencies.sh)"
}

# Remembers a background process so that it ends with the test.
track_pid() {
    _started_pids+=("$1")
}

# Runs the function FUNCTION as the test ends, before the processes it started are ended and its
# folder is removed, in the order given: for what must end in its own way (a Wine prefix, whose
# server ends every process of it). A step that returns non-zero fails the test.
at_cleanup() {
    _cleanup_steps+=("$1")
}

# Runs the command COMMAND... again and again, a tenth of a second apart, until it succeeds or
# SECONDS have passed; returns 0 as soon as it succeeds, 1 if it never did. For a check that holds
# once something has happened (a window shown, a ribbon grown): a fixed sleep before it is either
# too short under load or longer than needed. The command's own output is left as it is.
wait_until() {
    local limit=$1 deadline
    shift
    deadline=$(($(date +%s%N) + limit * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts the program in the background with its output captured; sets PROGRAM_PID.
program_start() {
    "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
    PROGRAM_PID=$!
    track_pid "$PROGRAM_PID"
}

program_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null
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

# Fails unless the program has written nothing at all; WHAT, when given, begins the message.
expect_silent_program() {
    local what=${1:+$1: }
    [ ! -s "$WORK/stdout" ] || fail "${what}the program wrote to stdout: $(head -c 200 "$WORK/stdout")"
    [ ! -s "$WORK/stderr" ] || fail "${what}the program wrote to stderr: $(head -c 200 "$WORK/stderr")"
}

# Whether the process PID runs: it exists and has not ended. A process that ended and that no
# parent has collected yet, a zombie, counts as ended: a hack that ended after the daemon's
# xscreensaver-gfx went before it is left to the first process, which need not reap it (in a
# container).
process_running() {
    local state
    state=$(awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Processor time of a process so far, user and system time of all its threads, in clock ticks
# (getconf CLK_TCK a second); fails when there is no such process. The fields of /proc/PID/stat
# are counted after the command name, which is in parentheses and may hold spaces.
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null
}

# The processor time a process takes in SECONDS, in clock ticks (getconf CLK_TCK a second).
ticks_over() {
    local pid=$1 seconds=$2 before
    before=$(cpu_ticks "$pid") || fail "no process $pid to measure"
    sleep "$seconds"
    echo $(($(cpu_ticks "$pid") - before))
}

# Whether the program took no processor time in a second: for waiting until it rests.
program_idle_for_a_second() {
    [ "$(ticks_over "$PROGRAM_PID" 1)" -eq 0 ]
}

_cleanup() {
    local status=$? pid step
    for step in "${_cleanup_steps[@]}"; do
        "$step" || status=1
    done
    # The status of what is ended here is not the test's: under errexit it must not become the
    # script's exit status.
    for pid in "${_started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${_started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$WORK"
    exit "$status"
}
trap _cleanup EXIT

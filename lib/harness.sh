# The general part of the shell test harness: a temporary folder, pass and fail, the rule for a
# missing tool, the end of every process a test started, and a process's processor time. Source
# this file; tests that run the program in an X server source lib/xserver.sh, which builds on it.

set -u

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorlin-test.XXXXXX")
_started_pids=()
_cleanup_steps=()

fail() {
    echo "FAIL: $*" >&2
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

# Processor time of a process so far, user and system time of all its threads, in clock ticks
# (getconf CLK_TCK a second); fails when there is no such process. The fields of /proc/PID/stat
# are counted after the command name, which is in parentheses and may hold spaces.
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null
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

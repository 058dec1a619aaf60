# shellcheck shell=bash
# The screensaver's part of the X harness: windows that another client owns, and the saver's
# start and end. Source this file with the saver and the test client as the script's first two
# arguments; it brings lib/xserver.sh and lib/harness.sh with it.

# shellcheck source=../../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/xserver.sh"

SAVER=$1
TEST_CLIENT=$2
[ -x "$SAVER" ] || fail "no saver at $SAVER"
[ -x "$TEST_CLIENT" ] || fail "no test client at $TEST_CLIENT"

CLIENT_PID=""
CLIENT_WINDOWS=()
_client_input=""

# Makes one window per WIDTHxHEIGHT+X+Y, owned by the test client, and sets CLIENT_WINDOWS to
# their ids (0x...). The client stays until client_stop, so the windows end only when
# destroyed.
client_windows() {
    client_stop
    _client_input="$WORK/client-input.$RANDOM"
    mkfifo "$_client_input"
    "$TEST_CLIENT" windows "$@" <"$_client_input" >"$WORK/client.out" 2>"$WORK/client.err" &
    CLIENT_PID=$!
    track_pid "$CLIENT_PID"
    exec 8>"$_client_input"
    for _ in $(seq 50); do
        [ "$(grep -c '^0x' "$WORK/client.out")" -ge $# ] && break
        sleep 0.1
    done
    mapfile -t CLIENT_WINDOWS < <(grep '^0x' "$WORK/client.out")
    [ ${#CLIENT_WINDOWS[@]} -eq $# ] ||
        fail "the test client made ${#CLIENT_WINDOWS[@]} of $# windows: $(head -n 3 "$WORK/client.err")"
}

# Sends the test client "VERB WINDOW" and waits up to 5 s for its answer "DONE WINDOW".
client_request() {
    local verb=$1 done=$2 window=$3
    echo "$verb $window" >&8
    for _ in $(seq 50); do
        grep -qx "$done $window" "$WORK/client.out" && return 0
        sleep 0.1
    done
    fail "the test client did not $verb $window within 5 s"
}

# Has the test client destroy WINDOW and waits until the X server has done it.
client_destroy() {
    client_request destroy destroyed "$1"
}

# Has the test client paint WINDOW with its background again (the root window, after a saver
# drew on it) and waits until the X server has done it.
client_clear() {
    client_request clear cleared "$1"
}

# Ends the test client; its windows go with its connection.
client_stop() {
    [ -n "$CLIENT_PID" ] || return 0
    exec 8>&-
    wait "$CLIENT_PID" 2>/dev/null || true
    CLIENT_PID=""
    rm -f "$_client_input"
}

# Starts the saver in the background with its output captured: saver_start [NAME=VALUE...]
# [ARGUMENT...]; the assignments go to its environment.
saver_start() {
    local environment=()
    while [ $# -gt 0 ] && [[ $1 == *=* && $1 != -* ]]; do
        environment+=("$1")
        shift
    done
    program_start env ${environment[@]+"${environment[@]}"} "$SAVER" "$@"
}

# Fails unless the saver ended by SIGNAL (TERM, INT), as the shell reports it (128 + the
# signal's number), and silently: so not when it exits with a status of its own, crashes with
# another signal or prints anything.
expect_ended_by_signal() {
    local signal=$1 number
    number=$(kill -l "$signal")
    [ "$PROGRAM_STATUS" -eq $((128 + number)) ] ||
        fail "after SIG$signal the saver ended with status $PROGRAM_STATUS, not by SIG$signal ($((128 + number)))"
    expect_silent_program
}

# Sends SIGNAL to the saver and fails unless it ends by that signal within a second, silently:
# it cleans up, then ends by the signal, as the daemon expects of its programs.
expect_signal_ends_saver() {
    local signal=$1
    kill "-$signal" "$PROGRAM_PID"
    program_wait_exit 1 || fail "SIG$signal did not end the saver within a second"
    expect_ended_by_signal "$signal"
}

#!/usr/bin/env bash
# How the saver ends when its hosts fail it. SIGTERM ends it within a second even while it is
# blocked on an X server that does not answer (stopped), by the signal. Losing the X server
# while it draws ends it with status 1 and Xlib's one line. A saver that could not start under
# the daemon (XSCREENSAVER_WINDOW set) and waits ends when its X server goes, and when its
# parent goes, as does one that draws; started by hand, its parent's end leaves it running.
# Usage: saver_ending_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"

# --- SIGTERM with the X server stopped: the saver is blocked in a call that waits for it
server=""
xserver_start_with server -screen 0 640x480x24
stopped_server=$XSERVER_PID
DISPLAY=$server saver_start --root
DISPLAY=$server wait_for_pink_on_black 20 screenshot "$(DISPLAY=$server root_window)" "$WORK/drawing.png" \
    640 480 1 >/dev/null
program_running || fail "the saver ended as it began to draw"
kill -STOP "$stopped_server"
# Time for the next frame to block on the server.
sleep 1
kill -TERM "$PROGRAM_PID"
ended=0
program_wait_exit 1 && ended=1
# The server goes on before anything can fail, so that the test's end can end it.
kill -CONT "$stopped_server"
[ "$ended" -eq 1 ] || fail "with its X server stopped, SIGTERM did not end the saver within a second"
expect_ended_by_signal TERM
pass "with its X server stopped, SIGTERM ends the saver within a second, by the signal"

# --- the X server lost while the saver draws
xserver_start_with server -screen 0 640x480x24
DISPLAY=$server saver_start --root
DISPLAY=$server wait_for_pink_on_black 20 screenshot "$(DISPLAY=$server root_window)" "$WORK/drawing.png" \
    640 480 1 >/dev/null
program_running || fail "the saver ended as it began to draw"
kill "$XSERVER_PID"
program_wait_exit 3 || fail "the saver still runs 3 s after its X server ended"
[ "$PROGRAM_STATUS" -eq 1 ] || fail "losing its X server ended the saver with status $PROGRAM_STATUS, not 1"
# Xlib ends its line with a carriage return too.
line="X connection to $server broken (explicit kill or server shutdown)."
[ "$(tr -d '\r' <"$WORK/stderr")" = "$line" ] || fail "losing its X server, the saver printed \"$(head -c 300 "$WORK/stderr")\", not \"$line\""
pass "losing its X server while it draws ends the saver with status 1 and \"$line\""

# --- a failed start under the daemon, waiting: its X server ends
for invocation in "XSCREENSAVER_WINDOW=0x3fffffff --root" "XSCREENSAVER_WINDOW=junk --root" \
    "XSCREENSAVER_WINDOW=0x3fffffff --root --frobnicate"; do
    read -r -a words <<<"$invocation"
    xserver_start_with server -screen 0 640x480x24
    DISPLAY=$server saver_start "${words[@]}"
    sleep 1  # a second in which it would end, if it did not wait
    program_running || fail "$invocation: the saver did not wait"
    kill "$XSERVER_PID"
    program_wait_exit 3 || fail "$invocation: the waiting saver still runs 3 s after its X server ended"
    [ "$PROGRAM_STATUS" -eq 1 ] || fail "$invocation: losing its X server ended the waiting saver with status $PROGRAM_STATUS, not 1"
    last=$(tail -n 1 "$WORK/stderr" | tr -d '\r')
    [ "$last" = "X connection to $server broken (explicit kill or server shutdown)." ] ||
        fail "$invocation: the waiting saver's last line is \"$last\", not Xlib's"
    pass "$invocation: waiting, it ends with its X server (status 1, Xlib's line)"
done

# --- its parent ends: the test client stands in for the parent and takes in the orphan
xserver_start
client_windows 320x240+0+0
window=${CLIENT_WINDOWS[0]}
# Row: name | the saver's environment and arguments | how it must end
rows=(
    "no such window|XSCREENSAVER_WINDOW=0x3fffffff --root|ended 0.[0-9] s after its parent with status 1"
    "malformed variable|XSCREENSAVER_WINDOW=junk --root|ended 0.[0-9] s after its parent with status 2"
    "unknown option|XSCREENSAVER_WINDOW=$window --root --frobnicate|ended 0.[0-9] s after its parent with status 2"
    "drawing under the daemon|XSCREENSAVER_WINDOW=$window --root|ended 0.[0-9] s after its parent by signal 15"
    "drawing, started by hand|--window-id $window|still running 5 s after its parent"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name invocation expected <<<"$row"
    read -r -a words <<<"$invocation"
    environment=()
    while [[ ${words[0]} == *=* ]]; do
        environment+=("${words[0]}")
        words=("${words[@]:1}")
    done
    said=$(env ${environment[@]+"${environment[@]}"} "$TEST_CLIENT" orphan 1.5 "$SAVER" "${words[@]}" 2>"$WORK/stderr")
    [[ $said =~ ^$expected$ ]] || fail "$name: when its parent ended, the saver $said; expected: $expected"
    pass "$name: its parent ends; the saver $said"
done
client_stop

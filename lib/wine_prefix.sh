# shellcheck shell=bash
# A Wine prefix of the test's own, in its work folder, with a wineserver of its own that the
# harness ends with the test: with it ends every Wine process of the prefix. Source this file
# after lib/harness.sh (or lib/xserver.sh) and call wine_prefix_start.

WINESERVER_PID=""

wine_prefix_start() {
    require_tools wine wineboot wineserver
    export WINEPREFIX=$WORK/wine-prefix
    export WINEDEBUG=-all  # Wine's own diagnostics stay off the programs' output
    # The server changes into the prefix's folder as it starts, and ends at once when there is
    # none yet ("chdir to prefix"); wineboot then fills the prefix through this server.
    mkdir -p "$WINEPREFIX"
    wineserver -f -p >"$WORK/wineserver.log" 2>&1 &
    WINESERVER_PID=$!
    track_pid "$WINESERVER_PID"
    # Ready once it listens: its working folder is then its own server folder with the socket.

    for _ in $(seq 100); do
        [ -S "/proc/$WINESERVER_PID/cwd/socket" ] && break
        kill -0 "$WINESERVER_PID" 2>/dev/null ||
            fail "wineserver ended at start: $(head -n 5 "$WORK/wineserver.log")"
        sleep 0.1
    done
    [ -S "/proc/$WINESERVER_PID/cwd/socket" ] || fail "wineserver did not listen within 10 s"
    timeout 60 wineboot -i >"$WORK/wineboot.log" 2>&1 ||
        fail "wineboot -i did not set up $WINEPREFIX within 60 s: $(tail -n 5 "$WORK/wineboot.log")"
    kill -0 "$WINESERVER_PID" 2>/dev/null ||
        fail "the test's wineserver ended during wineboot: $(head -n 5 "$WORK/wineserver.log")"
}

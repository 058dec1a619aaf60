# shellcheck shell=bash
# MATE's screensaver inside the test's own X server, with a session bus and settings of its own:
# its settings say "one theme only" and name the theme, as choosing it in MATE's screensaver
# preferences does. Source this file after lib/xserver.sh and call mate_start after xserver_start.
#
# MATE runs a theme's command only from its own folders (/usr/libexec/xscreensaver,
# /usr/lib/xscreensaver and its own): a theme is tested where it is installed under /usr.

MATE_PID=""
MATE_BUS_PID=""

# Usage: mate_start THEME_ID, such as screensavers-vorlin for
# share/applications/screensavers/vorlin.desktop. The settings are kept in a key file in the
# test's folder, never in the machine's own settings; no lock, and no accessibility bus.
mate_start() {
    require_tools mate-screensaver mate-screensaver-command dbus-daemon gsettings
    local theme=$1 home=$WORK/mate-home
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
    export GSETTINGS_BACKEND=keyfile XDG_CURRENT_DESKTOP=MATE NO_AT_BRIDGE=1 GTK_A11Y=none
    mkfifo "$WORK/bus-address"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus-address" \
        >"$WORK/bus.log" 2>&1 &
    MATE_BUS_PID=$!
    track_pid "$MATE_BUS_PID"
    local address=""
    read -r -t 10 address <"$WORK/bus-address" || true
    [ -n "$address" ] || fail "the session bus did not start: $(head -n 5 "$WORK/bus.log")"
    export DBUS_SESSION_BUS_ADDRESS=$address

    gsettings set org.mate.screensaver mode single &&
        gsettings set org.mate.screensaver themes "['$theme']" &&
        gsettings set org.mate.screensaver lock-enabled false ||
        fail "gsettings cannot choose the theme $theme"
    mate-screensaver --no-daemon --debug >"$WORK/mate.log" 2>&1 </dev/null &
    MATE_PID=$!
    track_pid "$MATE_PID"
    for _ in $(seq 100); do
        mate-screensaver-command --query >/dev/null 2>&1 && return 0
        kill -0 "$MATE_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "mate-screensaver did not answer within 10 s: $(tail -n 5 "$WORK/mate.log")"
}

# Runs mate-screensaver-command with the given arguments, such as --activate.
mate_command() {
    mate-screensaver-command "$@" >/dev/null 2>&1 || fail "mate-screensaver-command $* failed"
}

# The command mate-screensaver set for the theme it runs, as its debug log says ("NULL" when it
# found no theme or would not run its command).
mate_job_command() {
    sed -n "s/.*Setting command for job: '\(.*\)'.*/\1/p" "$WORK/mate.log" | tail -n 1
}

# Ends mate-screensaver and its bus.
mate_exit() {
    local pid
    for pid in "$MATE_PID" "$MATE_BUS_PID"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

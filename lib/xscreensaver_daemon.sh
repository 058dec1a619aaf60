# shellcheck shell=bash
# The real XScreenSaver daemon inside the test's own X server, set up as a user turns a
# screensaver on: a ~/.xscreensaver with the programs under "programs:". Source this file after
# lib/xserver.sh and call daemon_start after xserver_start.
#
# The daemon refuses to start hacks as root ("running as root: not launching hacks"), so as root
# it runs as nobody, with a home of its own inside the test's folder.

DAEMON_PID=""
DAEMON_HOME=""

# Usage: daemon_start HOME LINE...; each LINE is one entry under "programs:", such as
# "GL: vorlin --root". Mode "one" on the first entry; no lock, fade or splash; the daemon does
# not blank the screen by itself within the test.
daemon_start() {
    require_tools xscreensaver xscreensaver-command
    DAEMON_HOME=$1
    shift
    mkdir -p "$DAEMON_HOME"
    {
        printf '%s\n' 'mode: one' 'selected: 0' 'timeout: 0:30:00' 'lock: False' 'fade: False' \
            'unfade: False' 'splash: False' 'dpmsEnabled: False' 'programs: \'
        local line
        for line in "$@"; do
            printf '  %s \\n\\\n' "$line"
        done
    } >"$DAEMON_HOME/.xscreensaver"

    local as_user=()
    if [ "$(id -u)" -eq 0 ]; then
        require_tools setpriv
        # nobody must reach its home inside the test's folder.
        chmod 711 "$WORK"
        chown -R 65534:65534 "$DAEMON_HOME"
        as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    ${as_user[@]+"${as_user[@]}"} env HOME="$DAEMON_HOME" DISPLAY="$DISPLAY" xscreensaver -no-splash -verbose \
        >"$WORK/daemon.out" 2>"$WORK/daemon.err" </dev/null &
    DAEMON_PID=$!
    track_pid "$DAEMON_PID"
    for _ in $(seq 100); do
        xscreensaver-command -version >/dev/null 2>&1 && return 0
        kill -0 "$DAEMON_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "the daemon did not answer within 10 s: $(tail -n 5 "$WORK/daemon.err")"
}

# Runs xscreensaver-command with the given arguments, such as -select 1 (1-based) or
# -deactivate.
daemon_command() {
    xscreensaver-command "$@" >/dev/null 2>&1 || fail "xscreensaver-command $* failed"
}

# The processes the daemon started through its xscreensaver-gfx child, its hacks among them;
# the processes of another test's daemon are not.
daemon_children() {
    local gfx
    for gfx in $(pgrep -P "$DAEMON_PID" -f '^[^ ]*xscreensaver-gfx( |$)' || true); do
        pgrep -P "$gfx" || true
    done
}

# Fails unless PID is the child of the daemon's own xscreensaver-gfx child.
expect_child_of_daemon() {
    local pid=$1 gfx program
    gfx=$(ps -o ppid= -p "$pid" | tr -d ' ')
    program=$(ps -o args= -p "$gfx" | awk '{print $1}')
    [ "$(basename "$program")" = xscreensaver-gfx ] && [ "$(ps -o ppid= -p "$gfx" | tr -d ' ')" = "$DAEMON_PID" ] ||
        fail "process $pid is not the child of the daemon's xscreensaver-gfx: its parent is $gfx ($program)"
}

# The pids of the savers running the program PROGRAM (the test's copy of the saver, which only
# the daemon of this test runs), one a line.
saver_pids() {
    pgrep -f "^$1( |$)" || true
}

# Deactivates the daemon and fails unless every saver running PROGRAM is gone within 5 s.
deactivate_ends_saver() {
    local program=$1
    daemon_command -deactivate
    for _ in $(seq 50); do
        [ -z "$(saver_pids "$program")" ] && return 0
        sleep 0.1
    done
    fail "5 s after -deactivate savers still run: $(saver_pids "$program" | tr '\n' ' ')"
}

# Ends the daemon with -exit and waits up to 5 s for it.
daemon_exit() {
    daemon_command -exit
    for _ in $(seq 50); do
        kill -0 "$DAEMON_PID" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "the daemon still runs 5 s after -exit"
}

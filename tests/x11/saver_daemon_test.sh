#!/usr/bin/env bash
# The saver under the real XScreenSaver daemon in Xvfb, as a user adds it: one line under
# "programs:" in ~/.xscreensaver. Selected, it draws the pink ribbon over the whole screen as the
# daemon's child, in the daemon's window; deactivated, it is gone within 5 s with no process
# left. A saver that cannot start (no such window, an unknown option) is started once, says so
# once and waits for the daemon's SIGTERM.
# Usage: saver_daemon_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
require_tools xscreensaver xscreensaver-command convert compare xwininfo

xserver_start
root=$(root_window)

# The daemon refuses to start hacks as root: as root it runs as nobody, with a home of its own
# and the saver copied where that user may run it.
home=$WORK/daemon-home
mkdir -p "$home/bin"
cp "$SAVER" "$home/bin/vorlin"
# Each start of a saver through this wrapper is counted.
cat >"$home/bin/counted" <<'EOF'
#!/bin/sh
echo "start $$" >>"$HOME/starts"
exec "$@"
EOF
chmod 755 "$home/bin/vorlin" "$home/bin/counted"
saver=$home/bin/vorlin
cat >"$home/.xscreensaver" <<EOF
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \\
  GL: $saver --root \\n\\
  GL: $home/bin/counted $saver --root --window-id 0x3fffffff \\n\\
  GL: $home/bin/counted $saver --root --frobnicate \\n\\
EOF
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    require_tools setpriv
    chmod 711 "$WORK"
    chown -R 65534:65534 "$home"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

"${as_user[@]}" env HOME="$home" DISPLAY="$DISPLAY" xscreensaver -no-splash -verbose \
    >"$WORK/daemon.out" 2>"$WORK/daemon.err" </dev/null &
daemon=$!
track_pid "$daemon"
answered=""
for _ in $(seq 100); do
    if xscreensaver-command -version >/dev/null 2>&1; then
        answered=yes
        break
    fi
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
done
[ -n "$answered" ] || fail "the daemon did not answer within 10 s: $(tail -n 5 "$WORK/daemon.err")"
pass "xscreensaver $(xscreensaver-command -version 2>/dev/null | awk '{print $2}') runs as $(ps -o user= -p "$daemon")"

# The pids of the savers running from this test's copy.
saver_pids() {
    pgrep -f "^$saver( |$)" || true
}

# Selects program NUMBER (1-based) and waits up to 5 s for its saver; sets HACK.
select_saver() {
    xscreensaver-command -select "$1" >/dev/null 2>&1 || fail "xscreensaver-command -select $1 failed"
    HACK=""
    for _ in $(seq 50); do
        HACK=$(saver_pids | head -n 1)
        [ -n "$HACK" ] && return 0
        sleep 0.1
    done
    fail "no saver running 5 s after -select $1: $(tail -n 5 "$WORK/daemon.err")"
}

# Deactivates the daemon and fails unless every saver is gone within 5 s.
deactivate_ends_saver() {
    xscreensaver-command -deactivate >/dev/null 2>&1 || fail "xscreensaver-command -deactivate failed"
    for _ in $(seq 50); do
        [ -z "$(saver_pids)" ] && return 0
        sleep 0.1
    done
    fail "5 s after -deactivate the saver still runs: $(saver_pids | tr '\n' ' ')"
}

# --- a working saver over the whole screen
select_saver 1
gfx=$(ps -o ppid= -p "$HACK" | tr -d ' ')
gfx_program=$(ps -o args= -p "$gfx" | awk '{print $1}')
[ "$(basename "$gfx_program")" = xscreensaver-gfx ] && [ "$(ps -o ppid= -p "$gfx" | tr -d ' ')" = "$daemon" ] ||
    fail "the saver is not the child of the daemon's xscreensaver-gfx: parent $gfx ($gfx_program)"
variable=$(tr '\0' '\n' <"/proc/$HACK/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$variable" ] || fail "the daemon started the saver without XSCREENSAVER_WINDOW"
pass "selected, the saver runs as the child of xscreensaver-gfx, in the daemon's window $variable"
sleep 5
WINDOW=$root
expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 1 1280 1024 1000
pass "the whole screen shows the pink ribbon, and it moves"
deactivate_ends_saver
pass "-deactivate: the saver is gone within 5 s, no process left"

# --- savers that cannot start: once, one line, then waiting until deactivated
for case in "2|no such window|vorlin: no window 0x3fffffff on display '$DISPLAY.0'" \
    "3|unknown option|vorlin: unknown option '--frobnicate'"; do
    IFS='|' read -r number name line <<<"$case"
    rm -f "$home/starts"
    select_saver "$number"
    sleep 4
    starts=$(wc -l <"$home/starts")
    [ "$starts" -eq 1 ] || fail "$name: the daemon started the saver $starts times in 4 s"
    [ "$(saver_pids)" = "$HACK" ] || fail "$name: the saver that was started first is not the one running"
    said=$(grep -cxF -- "$line" "$WORK/daemon.err")
    [ "$said" -eq 1 ] || fail "$name: the daemon's log holds \"$line\" $said times"
    deactivate_ends_saver
    pass "$name: started once in 4 s, said \"$line\" once, waited, and ended on -deactivate"
done

xscreensaver-command -exit >/dev/null 2>&1 || fail "xscreensaver-command -exit failed"
for _ in $(seq 50); do
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.1
done
! kill -0 "$daemon" 2>/dev/null || fail "the daemon still runs 5 s after -exit"
[ -z "$(saver_pids)" ] || fail "a saver still runs after the daemon ended"
pass "-exit ends the daemon, no saver left"

#!/usr/bin/env bash
# The saver under the real XScreenSaver daemon in Xvfb, as a user adds it: one line under
# "programs:" in ~/.xscreensaver. Selected, it draws the pink ribbon over the whole screen as the
# daemon's child, in the daemon's window; switched away from, it ends as the daemon expects
# ("exited normally with SIGTERM" in its log); deactivated, it is gone within 5 s with no
# process left. A saver that cannot start (no such window, an unknown option) is started once,
# says so once and waits for the daemon's SIGTERM, and ends when the daemon's xscreensaver-gfx,
# its parent, is killed.
# Usage: saver_daemon_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
source "$(dirname "$0")/../../lib/xscreensaver_daemon.sh"
require_tools xscreensaver xscreensaver-command convert compare xwininfo pgrep

xserver_start
root=$(root_window)

# The saver copied where the daemon's user may run it (a build folder under root's home is
# not), and a wrapper that counts each start of the saver through it.
home=$WORK/daemon-home
mkdir -p "$home/bin"
cp "$SAVER" "$home/bin/vorlin"
printf '%s\n' '#!/bin/sh' 'echo "start $$" >>"$HOME/starts"' 'exec "$@"' >"$home/bin/counted"
chmod 755 "$home/bin/vorlin" "$home/bin/counted"
saver=$home/bin/vorlin
daemon_start "$home" "GL: $saver --root" "GL: $home/bin/counted $saver --root --window-id 0x3fffffff" \
    "GL: $home/bin/counted $saver --root --frobnicate"
pass "xscreensaver $(xscreensaver-command -version 2>/dev/null | awk '{print $2}') runs as $(ps -o user= -p "$DAEMON_PID")"

# Selects program NUMBER (1-based) and waits up to 5 s for its saver; sets HACK.
select_saver() {
    daemon_command -select "$1"
    HACK=""
    for _ in $(seq 50); do
        HACK=$(saver_pids "$saver" | head -n 1)
        [ -n "$HACK" ] && return 0
        sleep 0.1
    done
    fail "no saver running 5 s after -select $1: $(tail -n 5 "$WORK/daemon.err")"
}

# --- a working saver over the whole screen
select_saver 1
expect_child_of_daemon "$HACK"
variable=$(tr '\0' '\n' <"/proc/$HACK/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$variable" ] || fail "the daemon started the saver without XSCREENSAVER_WINDOW"
pass "selected, the saver runs as the child of xscreensaver-gfx, in the daemon's window $variable"
WINDOW=$root
expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 1 1280 1024 1000
pass "the whole screen shows the pink ribbon, and it moves"

# Selected again, xscreensaver-gfx ends the saver with SIGTERM, starts another and logs how the
# first one ended; a saver that exited by itself would be "exited abnormally with status N".
first=$HACK
daemon_command -select 1
logged=""
for _ in $(seq 50); do
    logged=$(grep -F "child pid $first (" "$WORK/daemon.err" || true)
    [ -n "$logged" ] && break
    sleep 0.1
done
[[ $logged == *"exited normally with SIGTERM"* ]] ||
    fail "selected again, the daemon logged the first saver's end as: ${logged:-nothing within 5 s}"
pass "selected again: the daemon's log says \"${logged#*: }\""
deactivate_ends_saver "$saver"
pass "-deactivate: the saver is gone within 5 s, no process left"

# --- savers that cannot start: once, one line, then waiting until deactivated
for case in "2|no such window|vorlin: no window 0x3fffffff on display '$DISPLAY.0'" \
    "3|unknown option|vorlin: unknown option '--frobnicate'"; do
    IFS='|' read -r number name line <<<"$case"
    rm -f "$home/starts"
    select_saver "$number"
    sleep 4  # time in which the daemon would start it again, if it did
    starts=$(wc -l <"$home/starts")
    [ "$starts" -eq 1 ] || fail "$name: the daemon started the saver $starts times in 4 s"
    [ "$(saver_pids "$saver")" = "$HACK" ] || fail "$name: the saver that was started first is not the one running"
    said=$(grep -cxF -- "$line" "$WORK/daemon.err")
    [ "$said" -eq 1 ] || fail "$name: the daemon's log holds \"$line\" $said times"
    deactivate_ends_saver "$saver"
    pass "$name: started once in 4 s, said \"$line\" once, waited, and ended on -deactivate"
done

# --- a waiting saver whose xscreensaver-gfx is killed: the daemon starts another, and the saver
# does not stay behind as an orphan
select_saver 2
waiting=$HACK
gfx=$(ps -o ppid= -p "$waiting" | tr -d ' ')
kill -KILL "$gfx"
for _ in $(seq 30); do
    process_running "$waiting" || break
    sleep 0.1
done
! process_running "$waiting" || fail "3 s after its xscreensaver-gfx was killed the waiting saver $waiting still runs"
pass "xscreensaver-gfx killed: the waiting saver ends with it"
deactivate_ends_saver "$saver"

daemon_exit
[ -z "$(saver_pids "$saver")" ] || fail "a saver still runs after the daemon ended"
pass "-exit ends the daemon, no saver left"

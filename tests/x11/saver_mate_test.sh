#!/usr/bin/env bash
# The screensaver as a theme of MATE's screensaver: installed for /usr, chosen as MATE's one
# theme, mate-screensaver runs /usr/libexec/xscreensaver/vorlin --root on its own screen window,
# the ribbon shows, and the screensaver ends when MATE is told to stop.
#
# MATE runs a theme's command only from its own folders, so the theme is tested where it is
# installed: the test runs in a mount namespace of its own, in which the install's
# libexec/xscreensaver is mounted over /usr/libexec/xscreensaver; nothing on the machine changes.
# Usage: saver_mate_test.sh VORLIN_SAVER SAVER_TEST_CLIENT BUILD_DIR
if [ -z "${VORLIN_MATE_NAMESPACE:-}" ]; then
    # Again, in a mount namespace of its own (as root, or as the root of a user namespace).
    for as in --mount "--mount --map-root-user"; do
        # shellcheck disable=SC2086 # the options, word by word
        if unshare $as true 2>/dev/null; then
            VORLIN_MATE_NAMESPACE=1 exec unshare $as bash "$0" "$@"
        fi
    done
fi
# shellcheck source=../../lib/xserver.sh
source "$(dirname "$0")/../../lib/xserver.sh"
# shellcheck source=../../lib/mate_screensaver.sh
source "$(dirname "$0")/../../lib/mate_screensaver.sh"
build_dir=$3

require_tools cmake unshare mount pgrep xwininfo convert mate-screensaver dbus-daemon gsettings
[ -n "${VORLIN_MATE_NAMESPACE:-}" ] || skip_or_fail "unshare cannot make a mount namespace here"

DESTDIR=$WORK/root cmake --install "$build_dir" --prefix /usr >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"
[ -d /usr/libexec/xscreensaver ] ||
    skip_or_fail "there is no /usr/libexec/xscreensaver (XScreenSaver's) to mount the install's over"
mount --bind "$WORK/root/usr/libexec/xscreensaver" /usr/libexec/xscreensaver ||
    fail "cannot mount the install's libexec/xscreensaver over /usr/libexec/xscreensaver"
cmp -s /usr/libexec/xscreensaver/vorlin "$1" || fail "the mounted screensaver is not the one built"
# The theme's desktop entry where the menus look first.
export XDG_DATA_DIRS=$WORK/root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}

xserver_start
mate_start screensavers-vorlin
mate_command --activate
saver=""
for _ in $(seq 50); do
    for pid in $(pgrep -P "$MATE_PID" || true); do
        [ "$(readlink "/proc/$pid/exe")" = /usr/libexec/xscreensaver/vorlin ] && saver=$pid
    done
    [ -n "$saver" ] && break
    sleep 0.1
done
[ -n "$saver" ] || fail "mate-screensaver runs no /usr/libexec/xscreensaver/vorlin 5 s after --activate (its command: $(mate_job_command))"
[ "$(mate_job_command)" = "/usr/libexec/xscreensaver/vorlin --root" ] ||
    fail "mate-screensaver's command for the theme is \"$(mate_job_command)\""
pass "chosen as MATE's one theme, mate-screensaver runs $(mate_job_command)"

wait_for_pink_on_black 30 screenshot "$(root_window)" "$WORK/mate.png" 1280 1024 500
process_running "$saver" || fail "the screensaver ended under mate-screensaver"
pass "the ribbon is on MATE's screen, pink on black"

mate_command --deactivate
for _ in $(seq 50); do
    process_running "$saver" || break
    sleep 0.1
done
! process_running "$saver" || fail "the screensaver still runs 5 s after mate-screensaver-command --deactivate"
mate_exit
pass "mate-screensaver-command --deactivate ends the screensaver"

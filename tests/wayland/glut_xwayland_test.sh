#!/usr/bin/env bash
# The GLUT program on a Wayland desktop, through Xwayland, as a smoke test: under a headless sway
# with Xwayland on, the program's window shows a moving pink ribbon, and a key typed on the
# Wayland side ends it with 0. Xwayland admits only the user it runs as, so the program runs as
# sway's user, from a copy that user may run.
# Usage: glut_xwayland_test.sh PROGRAM TEST_CLIENT GLUT_PROGRAM
source "$(dirname "$0")/../../lib/sway.sh"
glut_program=$3
[ -x "$glut_program" ] || fail "no GLUT program at $glut_program"
require_tools Xwayland grim wtype setpriv node convert

sway_start 1 "xwayland enable"
# The X display sway gives its clients, as a sway command's environment shows it.
sway_command exec "echo \$DISPLAY >$SWAY_RUNTIME/display"
for _ in $(seq 50); do
    [ -s "$SWAY_RUNTIME/display" ] && break
    sleep 0.1
done
display=$(cat "$SWAY_RUNTIME/display" 2>/dev/null)
[ -n "$display" ] || fail "sway names no X display for its clients"

cp "$glut_program" "$SWAY_RUNTIME/vorlin"
chown "$SWAY_USER:$SWAY_USER" "$SWAY_RUNTIME/vorlin"
program_start setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$SWAY_RUNTIME" DISPLAY="$display" "$SWAY_RUNTIME/vorlin"
view=$(sway_view_wait name Vorlin)
[ "$(jq -r .shell <<<"$view")" = xwayland ] || fail "the window titled Vorlin is no X window: $view"
expect_ribbon_moves sway_screenshot HEADLESS-1 "$WORK/first.png" "$WORK/second.png" 1 640 480 300
pass "the GLUT program through Xwayland ($display): an X window titled Vorlin, tiled over the output, with a moving pink ribbon"

sway_keys q
expect_program_end 5 0 "the key q"
pass "q, typed on the Wayland side, ends it with status 0"

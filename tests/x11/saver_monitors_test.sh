#!/usr/bin/env bash
# One X screen with two monitors (RandR's monitors, set with xrandr --setmonitor on one Xvfb
# screen), under the real XScreenSaver daemon: selected, it starts one saver per monitor, each
# in a window of its own covering its monitor, in the same second; each monitor shows the pink
# ribbon, and the two ribbons differ. Deactivated, both are gone.
# Usage: saver_monitors_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
source "$(dirname "$0")/../../lib/xscreensaver_daemon.sh"
require_tools xscreensaver xscreensaver-command xrandr convert compare xwininfo pgrep

xserver_start 1600x600x24
# Xvfb's one output is "screen"; the second monitor has none, as a monitor of a video wall can.
xrandr --setmonitor left 800/211x600/158+0+0 screen >/dev/null || fail "xrandr cannot set the left monitor"
xrandr --setmonitor right 800/211x600/158+800+0 none >/dev/null || fail "xrandr cannot set the right monitor"
monitors=$(xrandr --listmonitors | head -n 1)
[ "$monitors" = "Monitors: 2" ] || fail "xrandr lists \"$monitors\", not two monitors: $(xrandr --listmonitors)"

home=$WORK/daemon-home
mkdir -p "$home/bin"
cp "$SAVER" "$home/bin/vorlin"
chmod 755 "$home/bin/vorlin"
saver=$home/bin/vorlin
daemon_start "$home" "GL: $saver --root"

daemon_command -select 1
pids=()
for _ in $(seq 50); do
    mapfile -t pids < <(saver_pids "$saver")
    [ ${#pids[@]} -ge 2 ] && break
    sleep 0.1
done
[ ${#pids[@]} -eq 2 ] || fail "${#pids[@]} savers run 5 s after -select 1, not one per monitor"

# Each in the daemon's window over its own monitor.
places=()
for pid in "${pids[@]}"; do
    expect_child_of_daemon "$pid"
    window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
    [ -n "$window" ] || fail "the daemon started saver $pid without XSCREENSAVER_WINDOW"
    read -r x y width height <<<"$(window_geometry "$window")"
    places+=("${width}x${height}+$x+$y")
done
[ "$(printf '%s\n' "${places[@]}" | sort | tr '\n' ' ')" = "800x600+0+0 800x600+800+0 " ] ||
    fail "the savers' windows are ${places[*]}, not one on each monitor"
pass "selected, the daemon starts a saver per monitor, each in a window over its monitor (${places[*]})"

# The screen cut into its two monitors; true once both show a grown ribbon.
monitors_show_ribbons() {
    try_screenshot screenshot "$(root_window)" "$WORK/screen.png" || return 1
    convert "$WORK/screen.png" -crop 800x600+0+0 +repage "$WORK/left.png"
    convert "$WORK/screen.png" -crop 800x600+800+0 +repage "$WORK/right.png"
    is_pink_on_black "$WORK/left.png" 800 600 500 && is_pink_on_black "$WORK/right.png" 800 600 500
}
wait_until 30 monitors_show_ribbons || true
for side in left right; do
    expect_pink_on_black "$WORK/$side.png" 800 600 500
done
difference=$(lit_difference "$WORK/left.png" "$WORK/right.png")
echo "two monitors: a fraction $difference of the lit pixels differ"
awk -v difference="$difference" 'BEGIN { exit !(difference > 0.5) }' ||
    fail "the two monitors' ribbons differ in only $difference of their lit pixels: the same path on both"
pass "each monitor shows a pink ribbon of its own ($difference of the lit pixels differ)"

deactivate_ends_saver "$saver"
pass "-deactivate: both savers are gone within 5 s"
daemon_exit

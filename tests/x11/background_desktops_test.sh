#!/usr/bin/env bash
# `vorlin --background` with a real desktop's own window, under openbox: pcmanfm --desktop
# (LXDE's) and xfdesktop (Xfce's), each started before the background and after it, as a
# session's autostart may start them in either order. The desktop's window is opaque and of the
# desktop's type too; in every row the background ends above it and below every other window,
# its ribbon shows, and a right click on it opens the desktop's own menu (the click goes through
# to the desktop's window), which Escape closes.
# Usage: background_desktops_test.sh SAVER TEST_CLIENT SWAP_COUNTER
source "$(dirname "$0")/background.sh"
require_tools pcmanfm xfdesktop dbus-daemon xprop xwininfo xdotool convert

DESKTOP_PID=""

# A session bus of the test's own for the desktop program, ended with the test.
start_session_bus() {
    local address pid
    exec 9< <(dbus-daemon --session --nofork --nopidfile --print-address=1 --print-pid=1 2>"$WORK/session-bus.err")
    read -r -t 10 address <&9 || fail "dbus-daemon gave no address: $(head -n 3 "$WORK/session-bus.err")"
    read -r -t 10 pid <&9 || fail "dbus-daemon gave no pid"
    track_pid "$pid"
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# Starts the desktop program (COMMAND...) with a home and folders of its own, without the
# accessibility bus and GIO's volume daemons, which it would start on the bus otherwise.
desktop_start() {
    local home=$WORK/desktop-home.$RANDOM
    mkdir -p "$home/config" "$home/cache" "$home/data" "$home/runtime" "$home/Desktop"
    chmod 700 "$home/runtime"
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" NO_AT_BRIDGE=1 GIO_USE_VFS=local GVFS_DISABLE_FUSE=1 \
        "$@" >"$WORK/desktop.log" 2>&1 </dev/null &
    DESKTOP_PID=$!
    track_pid "$DESKTOP_PID"
}

desktop_stop() {
    kill "$DESKTOP_PID" 2>/dev/null || true
    wait "$DESKTOP_PID" 2>/dev/null || true
}

# The clients bottom to top as openbox stacks them, each as "ID CLASS".
stacking_classes() {
    local window
    for window in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/,//g'); do
        echo "$window $(xprop -id "$window" WM_CLASS | sed 's/^[^"]*"\([^"]*\)".*/\1/')"
    done
}

# Whether the desktop program CLASS has a window of the desktop's type.
desktop_window_shown() {
    local window class
    while read -r window class; do
        [ "$class" = "$1" ] && xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DESKTOP && return 0
    done < <(stacking_classes)
    return 1
}

# Whether every window of CLASS is below every one of the background's.
background_above() {
    local window class own_seen=0
    while read -r window class; do
        if [ "$class" = vorlin ]; then
            own_seen=1
        elif [ "$class" = "$1" ] && [ "$own_seen" -eq 1 ]; then
            return 1
        fi
    done < <(stacking_classes)
    [ "$own_seen" -eq 1 ]
}

# The top-level windows the X server shows.
viewable_windows() {
    local window
    for window in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$window"
    done | wc -l
}

more_viewable_than() {
    [ "$(viewable_windows)" -gt "$1" ]
}

viewable_at_most() {
    [ "$(viewable_windows)" -le "$1" ]
}

# Row: name | WM_CLASS of its desktop window | order (desktop first or background first) | command
rows=(
    "pcmanfm --desktop, started first|pcmanfm|desktop first|pcmanfm --desktop"
    "pcmanfm --desktop, started after|pcmanfm|background first|pcmanfm --desktop"
    "xfdesktop, started first|xfdesktop|desktop first|xfdesktop"
    "xfdesktop, started after|xfdesktop|background first|xfdesktop"
)
for row in "${rows[@]}"; do
    IFS='|' read -r name class order command <<<"$row"
    read -r -a words <<<"$command"
    xserver_start 800x600x24
    window_manager_start
    start_session_bus
    if [ "$order" = "desktop first" ]; then
        desktop_start "${words[@]}"
        wait_until 20 desktop_window_shown "$class" || fail "$name: no window of the desktop's type within 20 s: $(head -n 5 "$WORK/desktop.log")"
        background_start
    else
        background_start
        wait_until 10 background_has_windows 1 || fail "$name: the background made no window within 10 s"
        desktop_start "${words[@]}"
        wait_until 20 desktop_window_shown "$class" || fail "$name: no window of the desktop's type within 20 s: $(head -n 5 "$WORK/desktop.log")"
    fi
    wait_until 10 background_above "$class" || fail "$name: the background is not above the desktop's window: $(stacking_classes | tr '\n' ' ')"

    before=$(frames_presented)
    wait_until 20 frames_beyond $((before + 150)) || fail "$name: the background presented $(($(frames_presented) - before)) frames in 20 s"
    screenshot "$(root_window)" "$WORK/screen.png"
    expect_pink_on_black "$WORK/screen.png" 800 600 300

    shown=$(viewable_windows)
    xdotool mousemove 400 300 click 3
    wait_until 5 more_viewable_than "$shown" || fail "$name: a right click on the background opened no menu of the desktop's"
    xdotool key Escape
    wait_until 5 viewable_at_most "$shown" || fail "$name: Escape did not close the desktop's menu"
    pass "$name: the background is above its window and below the others, its ribbon shows, and a right click opens the desktop's menu"

    desktop_stop
    kill -TERM "$PROGRAM_PID"
    program_wait_exit 1 || fail "$name: SIGTERM did not end the background within a second"
    kill "$XSERVER_PID"
    wait "$XSERVER_PID" 2>/dev/null || true
done

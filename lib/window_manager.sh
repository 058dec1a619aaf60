# A real window manager inside the test's own X server, and what it reports about a window.
# Source this file after lib/xserver.sh and call window_manager_start after xserver_start.
#
# Openbox starts headless without a session. Its configuration here has no key or mouse
# bindings, so every key reaches the focused client, and it gives focus to new windows.

WINDOW_MANAGER_PID=""

window_manager_start() {
    require_tools openbox wmctrl xprop xwininfo
    local home="$WORK/window-manager"
    mkdir -p "$home/config" "$home/cache" "$home/data"
    cat >"$home/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus>
    <focusNew>yes</focusNew>
    <followMouse>no</followMouse>
  </focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>Clearlooks</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
EOF
    # Its own folders, so neither the user's configuration nor a session file comes into play.
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        openbox --config-file "$home/rc.xml" --sm-disable >"$WORK/window-manager.log" 2>&1 &
    WINDOW_MANAGER_PID=$!
    track_pid "$WINDOW_MANAGER_PID"
    for _ in $(seq 100); do
        if wmctrl -m 2>/dev/null | grep -q '^Name: Openbox'; then
            return 0
        fi
        kill -0 "$WINDOW_MANAGER_PID" 2>/dev/null ||
            fail "openbox ended at start: $(head -n 5 "$WORK/window-manager.log")"
        sleep 0.1
    done
    fail "openbox did not answer within 10 s: $(head -n 5 "$WORK/window-manager.log")"
}

# Waits up to 5 s until the window manager has taken WINDOW in and shows it normally.
window_managed_wait() {
    local window=$1
    for _ in $(seq 50); do
        if [ "$(window_state "$window")" = Normal ] &&
            [ "$(window_map_state "$window")" = IsViewable ] &&
            wmctrl -l | awk -v id="$(printf '0x%08x' "$window")" '
                $1 == id { found = 1 }
                END { exit !found }'; then
            return 0
        fi
        sleep 0.1
    done
    fail "the window manager did not show window $window within 5 s"
}

# The ICCCM state that the window manager keeps on a client window: Normal, Iconic or Withdrawn.
window_state() {
    xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $3}'
}

# The X server's view: IsViewable, IsUnMapped or IsUnviewable.
window_map_state() {
    xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}'
}

# The window that the window manager calls active, in decimal as xdotool prints window ids.
active_window() {
    xdotool getactivewindow 2>/dev/null
}

# Asks the window manager to activate WINDOW (it gives it the focus) and waits until it has.
window_activate() {
    local window=$1
    wmctrl -i -a "$window"
    for _ in $(seq 50); do
        [ "$(active_window)" = "$window" ] &&
            [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && return 0
        sleep 0.1
    done
    fail "the window manager did not activate window $window within 5 s (active: $(active_window))"
}

# Iconifies WINDOW through the window manager (an ICCCM WM_CHANGE_STATE request) and waits up
# to 5 s until it is Iconic and unmapped.
window_iconify() {
    local window=$1
    timeout 10 xdotool windowminimize "$window" || fail "xdotool could not ask to iconify $window"
    for _ in $(seq 50); do
        [ "$(window_state "$window")" = Iconic ] &&
            [ "$(window_map_state "$window")" = IsUnMapped ] && return 0
        sleep 0.1
    done
    fail "window $window is $(window_state "$window"), $(window_map_state "$window"), 5 s on"
}

# shellcheck shell=bash
# Every compositor Debian ships, for the Wayland part of the shell test harness: sway (started by
# lib/sway.sh), weston, cage, KWin and mutter, each headless as the unprivileged user with a
# runtime folder of its own inside the test's folder, as lib/sway.sh starts sway; a picture of an
# output or of the window where the compositor gives one to a test, and the frames the program's
# surfaces had presented where it does not; the compositor ended with the test. Source this
# file; it brings lib/sway.sh and lib/harness.sh with it.
#
# What each one is here (compositor_start sets these):
#   sway    headless wlroots backend, pixman, one output HEADLESS-1; pictures with grim
#   weston  its headless backend with the pixman renderer and --debug, one output under the
#           desktop shell's 32-pixel panel; pictures with weston-screenshooter
#   cage    wlroots' headless backend, pixman, one 1280x720 output HEADLESS-1 (a kiosk: every
#           window fills it); pictures with grim (cage has wlroots' screencopy)
#   kwin    --virtual with two outputs, Virtual-0 and Virtual-1, under dbus-run-session;
#           pictures through its own screenshot interface on that bus (lib/kwin_screenshot.py)
#   mutter  --headless with one virtual monitor, under dbus-run-session; it gives a test
#           no picture (its screen casts need PipeWire), so only the frames presented are seen

# shellcheck source=sway.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway.sh"

COMPOSITORS_FOLDER="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
COMPOSITOR=""
COMPOSITOR_PID=""     # the compositor's own process
COMPOSITOR_LAUNCHER="" # the process started as the unprivileged user (dbus-run-session for two)
COMPOSITOR_OUTPUTS=() # the outputs' names, as compositor_screenshot takes them
COMPOSITOR_WIDTH=""   # every output's size
COMPOSITOR_HEIGHT=""
KWIN_BUS=""           # KWin's session bus

# The tools a compositor needs in the tests, beyond the program's.
compositor_tools() {
    case $1 in
    sway) echo sway swaymsg grim jq ;;
    weston) echo weston weston-screenshooter ;;
    cage) echo cage grim ;;
    kwin) echo kwin_wayland dbus-run-session dbus-send /usr/bin/python3 ;;
    mutter) echo mutter dbus-run-session ;;
    *) fail "no compositor named '$1'" ;;
    esac
}

# Waits up to SECONDS for the socket SOCKET while the compositor's launcher runs; fails naming
# WHAT with the last lines of its log when the time is up or it has ended.
_compositor_wait_for_socket() {
    local seconds=$1 socket=$2 what=$3
    wait_until "$seconds" _compositor_socket_there "$socket" "$what" ||
        fail "$what did not start within $seconds s (no socket $socket): $(tail -n 5 "$WORK/$COMPOSITOR.log")"
}
_compositor_socket_there() {
    [ -S "$1" ] && return 0
    process_running "$COMPOSITOR_LAUNCHER" || fail "$2 ended at start: $(tail -n 5 "$WORK/$COMPOSITOR.log")"
    return 1
}

# Sets COMPOSITOR_PID to the child of PARENT whose command is NAME, once it is there (up to
# 10 s); not printed for a command substitution, whose subshell a failure would end in place of
# the test.
_compositor_pid_from_child() {
    local parent=$1 name=$2
    wait_until 10 _compositor_child_there "$parent" "$name" || fail "no $name under the process $parent within 10 s"
}
_compositor_child_there() {
    COMPOSITOR_PID=$(pgrep -P "$1" -x "$2" | head -n 1)
    [ -n "$COMPOSITOR_PID" ]
}

# Starts the compositor NAME (sway, weston, cage, kwin or mutter) headless as the unprivileged
# user, its outputs WIDTHxHEIGHT (640x480 unless given; cage's are always 1280x720), waits until
# its socket is there, and exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY for the clients; it ends
# with the test (compositor_stop). Usage: compositor_start NAME [WIDTHxHEIGHT]
compositor_start() {
    local name=$1 size=${2:-640x480} runtime width height
    # shellcheck disable=SC2046 # a list of tools
    require_tools setpriv pgrep $(compositor_tools "$name")
    [ -z "$COMPOSITOR" ] || fail "compositor_start: this test's $COMPOSITOR runs already"
    [[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || fail "compositor_start: '$size' is no size WIDTHxHEIGHT"
    width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
    COMPOSITOR=$name COMPOSITOR_WIDTH=$width COMPOSITOR_HEIGHT=$height
    if [ "$name" = sway ]; then
        sway_start 1 "output HEADLESS-1 resolution $size"
        COMPOSITOR_PID=$SWAY_PID COMPOSITOR_LAUNCHER=$SWAY_PID
        COMPOSITOR_OUTPUTS=(HEADLESS-1)
        return 0
    fi
    chmod 711 "$WORK"
    runtime=$(mktemp -d "$WORK/$name.XXXXXX")
    case $name in
    weston)
        # No animations: a window zooming in shows the desktop around it for a while.
        mkdir -p "$runtime/.config"
        printf '[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\n' >"$runtime/.config/weston.ini"
        unprivileged_start "$runtime" "$WORK/weston.log" weston --backend=headless-backend.so --use-pixman \
            --debug --socket=vorlin-weston --width="$width" --height="$height" --idle-time=0
        COMPOSITOR_LAUNCHER=$UNPRIVILEGED_PID COMPOSITOR_PID=$UNPRIVILEGED_PID
        COMPOSITOR_OUTPUTS=(headless)
        _compositor_wait_for_socket 20 "$runtime/vorlin-weston" weston
        export WAYLAND_DISPLAY=vorlin-weston
        ;;
    cage)
        # A kiosk runs one program and ends with it: one that waits, so that the tests' clients
        # come and go.
        unprivileged_start "$runtime" "$WORK/cage.log" WLR_BACKENDS=headless WLR_RENDERER=pixman \
            WLR_LIBINPUT_NO_DEVICES=1 cage -- sleep infinity
        COMPOSITOR_LAUNCHER=$UNPRIVILEGED_PID COMPOSITOR_PID=$UNPRIVILEGED_PID
        COMPOSITOR_OUTPUTS=(HEADLESS-1) COMPOSITOR_WIDTH=1280 COMPOSITOR_HEIGHT=720
        _compositor_wait_for_socket 20 "$runtime/wayland-0" cage
        export WAYLAND_DISPLAY=wayland-0
        ;;
    kwin)
        # The installed binary has file capabilities, which a process of an unprivileged user
        # without them may not run; a copy has none. Its Qt platform plugin wants the name
        # kwin_wayland. The session bus's address is written where the tests' screenshots find it.
        mkdir "$runtime/bin"
        cp /usr/bin/kwin_wayland "$runtime/bin/kwin_wayland"
        # shellcheck disable=SC2016 # expanded by the shell under dbus-run-session
        unprivileged_start "$runtime" "$WORK/kwin.log" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
            dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/bus"; exec "$HOME/bin/kwin_wayland" "$@"' \
            kwin_wayland --virtual --width "$width" --height "$height" --output-count 2 --socket vorlin-kwin
        COMPOSITOR_LAUNCHER=$UNPRIVILEGED_PID
        COMPOSITOR_OUTPUTS=(Virtual-0 Virtual-1)
        _compositor_wait_for_socket 60 "$runtime/vorlin-kwin" KWin
        _compositor_pid_from_child "$COMPOSITOR_LAUNCHER" kwin_wayland
        KWIN_BUS=$(cat "$runtime/bus")
        wait_until 60 _kwin_screenshots_offered || fail "KWin offers no screenshots on its bus within 60 s"
        export WAYLAND_DISPLAY=vorlin-kwin
        ;;
    mutter)
        # GIO's local files only and settings in memory: no gvfs (whose FUSE folder in the
        # runtime folder would outlive the test) and no dconf service are started on its bus.
        unprivileged_start "$runtime" "$WORK/mutter.log" GIO_USE_VFS=local GVFS_DISABLE_FUSE=1 \
            GSETTINGS_BACKEND=memory dbus-run-session -- mutter --headless --wayland --no-x11 \
            --virtual-monitor "$size" --wayland-display vorlin-mutter
        COMPOSITOR_LAUNCHER=$UNPRIVILEGED_PID
        COMPOSITOR_OUTPUTS=(virtual)
        _compositor_wait_for_socket 60 "$runtime/vorlin-mutter" mutter
        _compositor_pid_from_child "$COMPOSITOR_LAUNCHER" mutter
        export WAYLAND_DISPLAY=vorlin-mutter
        ;;
    esac
    export XDG_RUNTIME_DIR=$runtime
    at_cleanup compositor_stop
}

# Ends this test's compositor and waits for it (up to 10 s), and for what it started: the
# session bus of dbus-run-session ends with the compositor. The compositor is ended itself:
# dbus-run-session ended by a signal leaves it running.
compositor_stop() {
    local target
    [ -n "$COMPOSITOR" ] || return 0
    if [ "$COMPOSITOR" = sway ]; then
        sway_stop
    else
        # A kiosk ends with its program (cage aborts on SIGTERM), the others on SIGTERM.
        target=$COMPOSITOR_PID
        [ "$COMPOSITOR" != cage ] || target=$(child_processes "$COMPOSITOR_PID")
        # shellcheck disable=SC2086 # a list of pids
        kill -TERM $target 2>/dev/null || true
        wait_until 10 _compositor_ended || echo "$COMPOSITOR did not end within 10 s of SIGTERM" >&2
        wait "$COMPOSITOR_LAUNCHER" 2>/dev/null || true
    fi
    COMPOSITOR=""
}
_compositor_ended() {
    ! process_running "$COMPOSITOR_PID" && ! process_running "$COMPOSITOR_LAUNCHER"
}

# Runs COMMAND... as the compositor's unprivileged user, in this environment.
as_compositor_user() {
    setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups "$@"
}

# A picture of the output OUTPUT (one of COMPOSITOR_OUTPUTS) as FILE, in a format ImageMagick
# reads; fails where the compositor gives none.
compositor_screenshot() {
    local output=$1 file=$2 folder
    case $COMPOSITOR in
    sway | cage) sway_screenshot "$output" "$file" ;;
    weston)
        # It writes the picture of every output into the folder it runs in, named by the time.
        folder=$(mktemp -d "$WORK/screenshot.XXXXXX")
        (cd "$folder" && timeout 20 weston-screenshooter) >"$WORK/screenshooter.err" 2>&1 ||
            fail "weston-screenshooter failed: $(head -n 3 "$WORK/screenshooter.err")"
        mv "$folder"/*.png "$file" || fail "weston-screenshooter wrote no picture"
        rmdir "$folder"
        ;;
    kwin) _kwin_screenshot "$file" screen "$output" ;;
    *) fail "$COMPOSITOR gives a test no picture" ;;
    esac
}

# A picture of the window alone, without decorations, as FILE: KWin's of its active window, the
# part of the output under weston's panel, the whole output elsewhere (sway tiles the one window
# over it, cage fills it).
compositor_window_screenshot() {
    local file=$1
    case $COMPOSITOR in
    kwin) _kwin_screenshot "$file" active-window ;;
    weston)
        compositor_screenshot headless "$file.whole.png"
        convert "$file.whole.png" -crop "${COMPOSITOR_WIDTH}x$((COMPOSITOR_HEIGHT - 32))+0+32" +repage -depth 8 "PNG24:$file" ||
            fail "convert cannot crop $file.whole.png"
        ;;
    *) compositor_screenshot "${COMPOSITOR_OUTPUTS[0]}" "$file" ;;
    esac
}
# Whether compositor_window_screenshot can take the window: KWin's needs it shown and active.
compositor_window_shown() {
    [ "$COMPOSITOR" != kwin ] || _kwin_capture 2 "$WORK/window-shown.ppm" active-window
}
# The size of compositor_window_screenshot's picture.
compositor_window_size() {
    case $COMPOSITOR in
    weston) echo "$COMPOSITOR_WIDTH" $((COMPOSITOR_HEIGHT - 32)) ;;
    *) echo "$COMPOSITOR_WIDTH" "$COMPOSITOR_HEIGHT" ;;
    esac
}

_kwin_screenshots_offered() {
    as_compositor_user dbus-send --bus="$KWIN_BUS" --print-reply --dest=org.kde.KWin /org/kde/KWin/ScreenShot2 \
        org.freedesktop.DBus.Properties.Get string:org.kde.KWin.ScreenShot2 string:Version >/dev/null 2>&1
}
# KWin's picture as FILE within SECONDS: of the screen OUTPUT (ARGUMENTS: screen OUTPUT) or of
# the active window (active-window); _kwin_capture returns non-zero when KWin gives none,
# _kwin_screenshot fails. KWin takes a picture as it next paints, so one asked for while nothing
# moves waits, and one of the active window while there is none fails after that wait.
_kwin_capture() {
    local seconds=$1 file=$2
    shift 2
    # As the bus's user: its bus admits no other.
    as_compositor_user timeout "$seconds" /usr/bin/python3 "$COMPOSITORS_FOLDER/kwin_screenshot.py" "$KWIN_BUS" "$@" \
        >"$file" 2>"$WORK/kwin_screenshot.err"
}
_kwin_screenshot() {
    _kwin_capture 30 "$@" || fail "KWin gave no picture (${*:2}): $(tail -n 1 "$WORK/kwin_screenshot.err")"
}

# The frames presented to the program's surfaces so far, from its WAYLAND_DEBUG=client log FILE:
# the frame callbacks it asked for with a commit (wl_surface.frame) that the compositor answered
# (wl_callback.done), the compositor's sign that it has shown the frame. A callback's id is free
# again after its answer, and a round trip's callback (wl_display.sync) is none.
presented_frames() {
    awk '
        / -> wl_surface@[0-9]+\.frame\(new id wl_callback@[0-9]+\)/ {
            match($0, /wl_callback@[0-9]+/)
            asked[substr($0, RSTART, RLENGTH)] = 1
            next
        }
        /^\[ *[0-9.]+\] wl_callback@[0-9]+\.done\(/ {
            match($0, /wl_callback@[0-9]+/)
            id = substr($0, RSTART, RLENGTH)
            if (id in asked) {
                frames++
                delete asked[id]
            }
        }
        END { print frames + 0 }' "$1"
}

#!/usr/bin/env bash
# `vorlin --background` on an X screen of two monitors (RandR's, set with xrandr --setmonitor)
# under openbox, over a window of the desktop's type that stands in for a desktop's own (a file
# manager's icons): a window per monitor, of the desktop's type, on every workspace, in no
# taskbar or pager, never focused, above the desktop's window and below a normal one; a ribbon of
# its own on each monitor and the normal window untouched over it; a click going through to the
# desktop's window, also after the window manager gave its frames their whole input area back;
# a monitor gone, one come and a new size followed; a monitor covered by a
# maximized window leaving the other moving; SIGTERM and SIGINT ending it with 0, and another
# client destroying one of its windows; a lost X server
# with 1 and one line.
# Usage: background_desktop_test.sh SAVER TEST_CLIENT SWAP_COUNTER
source "$(dirname "$0")/background.sh"
require_tools xrandr xprop xwininfo xdotool xlogo wmctrl convert

xserver_start 1600x600x24
xrandr --setmonitor left 800/211x600/158+0+0 screen >/dev/null || fail "xrandr cannot set the left monitor"
xrandr --setmonitor right 800/211x600/158+800+0 none >/dev/null || fail "xrandr cannot set the right monitor"
window_manager_start

# The desktop's window first, as a session starts it.
"$TEST_CLIENT" desktop 1600x600+0+0 >"$WORK/desktop.out" 2>"$WORK/desktop.err" &
track_pid $!
wait_until 5 grep -q '^0x' "$WORK/desktop.out" || fail "the test client made no desktop window: $(head -n 3 "$WORK/desktop.err")"
desktop=$(head -n 1 "$WORK/desktop.out")

background_start
wait_until 10 background_has_windows 2 ||
    fail "the background has ${#BACKGROUND_WINDOWS[@]} windows 10 s after its start, not one per monitor"
wait_until 5 background_places_are "800x600+0+0 800x600+800+0 " ||
    fail "the background's windows are at $(background_places), not one over each monitor"
pass "a window over each monitor: $(background_places)"

# --- what the window manager and a taskbar read of each window
for window in "${BACKGROUND_WINDOWS[@]}"; do
    properties=$(xprop -id "$window" _NET_WM_WINDOW_TYPE _NET_WM_DESKTOP _NET_WM_STATE WM_HINTS)
    for expected in '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DESKTOP' '_NET_WM_DESKTOP(CARDINAL) = 4294967295' \
        'Client accepts input or input focus: False'; do
        grep -qF -- "$expected" <<<"$properties" || fail "window $window lacks \"$expected\": $properties"
    done
    for state in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER; do
        grep '^_NET_WM_STATE' <<<"$properties" | grep -qw "$state" || fail "window $window is not in $state: $properties"
    done
    wmctrl -l | grep -qi "^$(printf '0x%08x' "$window") *-1 " || fail "openbox does not show window $window on every workspace: $(wmctrl -l)"
done
pass "each window: of the desktop's type, on every workspace, in no taskbar or pager, never to be focused"

# --- a normal window over it, in the right monitor's bottom right corner: a green xlogo
xlogo -geometry 200x60+1390+520 -bg '#00ff00' -fg '#00ff00' >/dev/null 2>&1 &
track_pid $!
normal=$(window_search_wait 10 '^xlogo$') || fail "no xlogo window within 10 s"
window_managed_wait "$normal"
# Bottom to top, as the window manager stacks them: the desktop's window, the background's, the
# normal window.
stacking_order() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/^[^#]*# //; s/, / /g'
}
expect_stacking() {
    local order=() window index=0 desktop_at=-1 normal_at=-1 own=()
    read -r -a order <<<"$(stacking_order)"
    for window in "${order[@]}"; do
        case $((window)) in
            $((desktop))) desktop_at=$index ;;
            $((normal))) normal_at=$index ;;
            *) for background in "${BACKGROUND_WINDOWS[@]}"; do
                [ $((window)) -ne $((background)) ] || own+=("$index")
            done ;;
        esac
        index=$((index + 1))
    done
    [ ${#own[@]} -eq 2 ] || return 1
    for index in "${own[@]}"; do
        [ "$desktop_at" -lt "$index" ] && [ "$index" -lt "$normal_at" ] || return 1
    done
}
wait_until 5 expect_stacking || fail "not stacked as desktop < background < normal window: $(stacking_order) (desktop $desktop, normal $normal, background ${BACKGROUND_WINDOWS[*]})"
pass "stacked above the desktop's window and below the normal window"

# The ribbon grows for about 5 s before it fills a picture.
wait_until 30 frames_beyond 300 || fail "the background presented $(frames_presented) frames in 30 s"
# Each monitor above the normal window's frame. A ribbon can wander below that band for a while,
# so the pictures are taken again until both show one, up to a limit.
monitor_pictures() {
    screenshot "$(root_window)" "$WORK/screen.png" &&
        convert "$WORK/screen.png" -crop 800x500+0+0 +repage "$WORK/left.png" &&
        convert "$WORK/screen.png" -crop 800x500+800+0 +repage "$WORK/right.png"
}
both_monitors_pink() {
    monitor_pictures && is_pink_on_black "$WORK/left.png" 800 500 300 &&
        is_pink_on_black "$WORK/right.png" 800 500 300
}
wait_until 20 both_monitors_pink || true
expect_pink_on_black "$WORK/left.png" 800 500 300
expect_pink_on_black "$WORK/right.png" 800 500 300
read -r x y width height <<<"$(window_geometry "$normal")"
colours=$(convert "$WORK/screen.png" -crop "${width}x${height}+$x+$y" +repage -format %c histogram:info:- | awk '{print $3}' | sort -u | tr '\n' ' ')
[ "$colours" = "#00FF00 " ] || fail "the normal window shows the colours $colours, not its green alone"
difference=$(lit_difference "$WORK/left.png" "$WORK/right.png")
awk -v difference="$difference" 'BEGIN { exit !(difference > 0.5) }' ||
    fail "the two monitors' ribbons differ in only $difference of their lit pixels: the same path on both"
pass "a pink ribbon on each monitor, each its own ($difference of the lit pixels differ); the normal window untouched over it"

# --- a click on the background reaches the desktop's window under it
xdotool mousemove 100 100 click 1
wait_until 5 grep -qx 'button 1 at 100 100' "$WORK/desktop.out" ||
    fail "a click at 100,100 did not reach the desktop's window under the background: $(tail -n 3 "$WORK/desktop.out")"
focus=$(xdotool getwindowfocus 2>/dev/null)
for window in "${BACKGROUND_WINDOWS[@]}"; do
    [ "$((focus))" -ne "$((window))" ] || fail "the background's window $window has the focus"
done
pass "a click on the background goes to the desktop's window under it; the focus never goes to the background"

# --- the window manager giving a frame its whole input area back, as openbox did as it mapped a
# frame that the background had already emptied: the background empties it again
root=$(root_window)
frames=()
for window in "${BACKGROUND_WINDOWS[@]}"; do
    parent=$(xwininfo -children -id "$window" | awk '/Parent window id:/ {print $4}')
    [ "$((parent))" -eq "$((root))" ] || frames+=("$parent")
done
[ ${#frames[@]} -eq 2 ] || fail "openbox framed ${#frames[@]} of the background's windows, not both"
for frame in "${frames[@]}"; do
    "$TEST_CLIENT" input-shape "$frame" whole >/dev/null || fail "cannot give the frame $frame its whole input area"
done
frame_takes_no_input() {
    [ "$("$TEST_CLIENT" input-shape "$1")" = empty ]
}
for frame in "${frames[@]}"; do
    wait_until 5 frame_takes_no_input "$frame" ||
        fail "the frame $frame around the background keeps the input shape $("$TEST_CLIENT" input-shape "$frame") given back to it"
done
for place in "300 200" "1000 200"; do
    read -r x y <<<"$place"
    xdotool mousemove "$x" "$y" click 1
    wait_until 5 grep -qx "button 1 at $x $y" "$WORK/desktop.out" ||
        fail "with the frames' input shapes given back, a click at $x,$y did not reach the desktop's window: $(tail -n 3 "$WORK/desktop.out")"
done
pass "frames given their whole input area back take no input again: clicks on both monitors reach the desktop's window"

# --- a maximized window over the right monitor: the left one moves on
wmctrl -i -r "$normal" -b add,maximized_vert,maximized_horz
wait_until 5 grep -q '_NET_WM_STATE_MAXIMIZED_HORZ' <(xprop -id "$normal" _NET_WM_STATE) || fail "openbox did not maximize the xlogo"
shoot_left() {
    screenshot "$(root_window)" "$WORK/whole.png"
    convert "$WORK/whole.png" -crop 800x600+0+0 +repage "$2"
}
expect_ribbon_moves shoot_left - "$WORK/left-1.png" "$WORK/left-2.png" 1 800 600 300
wmctrl -i -r "$normal" -b remove,maximized_vert,maximized_horz
pass "with a maximized window over the right monitor the left monitor's ribbon moves on"

# --- monitors that go, come and change their size
xrandr --delmonitor right >/dev/null || fail "xrandr cannot remove the right monitor"
wait_until 5 background_places_are "800x600+0+0 " || fail "with the right monitor gone the windows are at $(background_places)"
xrandr --setmonitor right 600/158x600/158+800+0 none >/dev/null || fail "xrandr cannot set the right monitor again"
wait_until 5 background_places_are "600x600+800+0 800x600+0+0 " || fail "with a right monitor of 600x600 the windows are at $(background_places)"
before=$(frames_presented)
wait_until 5 frames_beyond $((before + 60)) || fail "after the monitors changed the background presented $(($(frames_presented) - before)) frames in 5 s"
pass "a monitor gone takes its window; a new one, of another size, gets one; both move"

# --- a monitor fully covered stays still when another one goes: the X server told its window's
# visibility once, and does not tell it again
xdotool windowmove "$normal" 0 0 windowsize "$normal" 800 600
normal_size_is() {
    [ "$(window_size "$normal")" = "$1" ]
}
wait_until 5 normal_size_is 800x600 || fail "the xlogo is $(window_size "$normal"), not 800x600"
xrandr --delmonitor right >/dev/null || fail "xrandr cannot remove the right monitor"
wait_until 5 background_places_are "800x600+0+0 " || fail "with the right monitor gone the windows are at $(background_places)"
wait_until 5 frames_stopped || fail "the left monitor, fully covered, still draws after the right one went"
frames=$(frames_presented)
sleep 3
[ "$(frames_presented)" -eq "$frames" ] || fail "the left monitor, fully covered, drew $(($(frames_presented) - frames)) frames in 3 s after the right one went"
xdotool windowsize "$normal" 200 60 windowmove "$normal" 1390 520
wait_until 5 frames_beyond $((frames + 30)) || fail "uncovered again, the left monitor does not move"
pass "a monitor fully covered stays still when another goes, and moves once uncovered"
xrandr --setmonitor right 800/211x600/158+800+0 none >/dev/null || fail "xrandr cannot set the right monitor again"
wait_until 5 background_has_windows 2 || fail "the right monitor back, the background has ${#BACKGROUND_WINDOWS[@]} windows"

# --- the endings: SIGTERM and SIGINT with 0, silently; a lost X server with 1 and Xlib's line
for signal in TERM INT; do
    kill "-$signal" "$PROGRAM_PID"
    program_wait_exit 1 || fail "SIG$signal did not end the background within a second"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "SIG$signal ended the background with status $PROGRAM_STATUS, not 0"
    expect_silent_program "SIG$signal"
    wait_until 5 background_has_windows 0 || fail "the background's windows stay after SIG$signal"
    pass "SIG$signal ends it with 0 and takes its windows"
    if [ "$signal" = TERM ]; then
        background_start
        wait_until 10 background_has_windows 2 || fail "the background did not start again"
    fi
done
# Another client destroying one of its windows ends it with 0, as it ends the screensaver.
background_start
wait_until 10 background_has_windows 2 || fail "the background did not start again"
client_windows 10x10+0+0
echo "destroy ${BACKGROUND_WINDOWS[1]}" >&8
program_wait_exit 3 || fail "the background still runs 3 s after another client destroyed its window"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "its window destroyed, the background ended with status $PROGRAM_STATUS, not 0"
expect_silent_program "its window destroyed"
client_stop
pass "another client destroying one of its windows ends it with 0"

background_start
wait_until 10 frames_beyond 10 || fail "the background did not draw again"
kill "$XSERVER_PID"
program_wait_exit 3 || fail "the background still runs 3 s after its X server ended"
[ "$PROGRAM_STATUS" -eq 1 ] || fail "losing its X server ended the background with status $PROGRAM_STATUS, not 1"
line="vorlin: lost the connection to the X display '$DISPLAY'"
[ "$(cat "$WORK/stderr")" = "$line" ] || fail "losing its X server, the background printed \"$(head -c 300 "$WORK/stderr")\", not \"$line\""
pass "losing its X server ends it with status 1 and \"$line\""

#!/usr/bin/env bash
# The built program under a real window manager: what a desktop user does to its window.
# Closing it, iconifying and restoring it, resizing and moving it, and typing into it while the
# window manager decides which window has the focus.
# Usage: window_manager_test.sh VORLIN_BINARY
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/window_manager.sh"
vorlin=$1

require_tools convert identify awk xev node
xserver_start
window_manager_start

# Mesa reports every OpenGL error on stderr when MESA_DEBUG is set, so a silent stderr at the end
# of a run also says that no frame raised a GL error.
start_vorlin() {
    program_start env MESA_DEBUG=1 "$vorlin"
    window_wait
    window_managed_wait "$WINDOW"
}

# Ends the running program with a key typed into it while the window manager gives it the focus.
end_with_key() {
    window_activate "$WINDOW"
    echo "ending the program with q $1"
    quit_with_key focused q
}

# --- Pictures, measured with the harness's picture tool.

image_size() {
    identify -format '%wx%h' "$1"
}

# Fraction of the pixels that differ between two pictures of one size by more than LEVEL of 255
# (25, so by 26 or more, unless given) in some channel.
changed_fraction() {
    local changed
    changed=$(pictures changed "$(picture_as_ppm "$1")" "$(picture_as_ppm "$2")" "${3:-25}")
    echo "${changed#* }"
}

# Correlation of the brightness patterns of two regions, each given as FILE and a crop geometry
# (WIDTHxHEIGHT+X+Y), after scaling both to 48 x 48 pixels: 1 for the same pattern, near 0 for
# unrelated ones. The scaling averages out the few pixels the animation moves between two shots.
pattern_correlation() {
    local region grey=()
    for region in "$1:$2" "$3:$4"; do
        grey+=("$(mktemp "$WORK/region.XXXXXX.pgm")")
        convert "${region%%:*}" -crop "${region#*:}" +repage -colorspace gray -resize '48x48!' \
            -depth 8 "pgm:${grey[-1]}" || fail "convert could not scale ${region%%:*}"
    done
    pictures correlation "${grey[@]}"
}

# Awk as the judge of a comparison of decimal numbers: at_least VALUE LIMIT.
at_least() {
    awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value + 0 >= limit + 0) }'
}

# Takes a screenshot of the running window and checks that it is the window's size.
shot() {
    local file=$1 size
    program_running || fail "the program ended before screenshot $(basename "$file")"
    size=$(window_size "$WINDOW")
    screenshot "$WINDOW" "$file"
    [ "$(image_size "$file")" = "$size" ] ||
        fail "screenshot $(basename "$file") is $(image_size "$file"), the window $size"
}

# The ribbon is on screen: enough of the picture is lit.
expect_ribbon() {
    local lit
    lit=$(lit_fraction "$1")
    at_least "$lit" 0.01 || fail "$2: only a fraction $lit of the picture is lit, no ribbon"
}

# Whether a screenshot of the window, kept as FILE, shows the ribbon as expect_ribbon measures it:
# for waiting until a young ribbon has grown into the view.
ribbon_shown() {
    shot "$1"
    at_least "$(lit_fraction "$1")" 0.01
}

# Two pictures of the running animation differ. Rendering has no noise, so a frozen picture is
# the same to the bit; a moving one changed 3 % of the pixels or more in 0.3 s in trials.
expect_changed() {
    local changed
    changed=$(changed_fraction "$1" "$2" 0)
    at_least "$changed" 0.002 || fail "$3: the picture did not change (fraction $changed changed)"
}

# --- Closing through the window manager.
# wmctrl -c asks the window manager to close the window (_NET_CLOSE_WINDOW); openbox then sends
# the client a WM_DELETE_WINDOW message, since the window lists that protocol. (xdotool's
# windowclose would destroy the window instead, and windowkill would kill the client's connection.)
for situation in shown iconified; do
    start_vorlin
    xprop -id "$WINDOW" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW ||
        fail "the window does not accept WM_DELETE_WINDOW: $(xprop -id "$WINDOW" WM_PROTOCOLS)"
    wait_until 30 ribbon_shown "$WORK/closing.png" || true  # drawing, so handling its messages
    if [ "$situation" = iconified ]; then
        window_iconify "$WINDOW"
        sleep 0.5
    fi
    program_running || fail "the program ended before the window was closed ($situation)"
    wmctrl -i -c "$WINDOW"
    program_wait_exit 5 || fail "closing the $situation window did not end the program within 5 s"
    [ "$PROGRAM_STATUS" -eq 0 ] ||
        fail "closing the $situation window ended it with status $PROGRAM_STATUS"
    expect_silent_program
    pass "closing the $situation window through the window manager ends it with status 0, silently"
done

# --- Character keys while the window manager holds the focus.
# Another client takes the focus first: a key typed then reaches that client and not the program.
# Once the window manager activates the program's window, a character key ends it.
for key in a Return; do
    start_vorlin
    xev -name 'Focus thief' >"$WORK/xev.log" 2>&1 &
    track_pid "$!"
    other=$(window_search_wait 10 '^Focus thief$')
    [ -n "$other" ] || fail "the second client's window did not appear"
    window_managed_wait "$other"
    window_activate "$other"
    xdotool key "$key"
    sleep 0.5
    program_running || fail "key $key typed into another client's window ended the program"
    grep -q '^KeyPress event' "$WORK/xev.log" || fail "the other client never received key $key"
    window_activate "$WINDOW"
    quit_with_key focused "$key"
    pass "key $key ends the program with status 0 once the window manager gives it the focus"
    wmctrl -i -c "$other"
done

# --- Iconifying and restoring.
# While iconified the window is unmapped and the toolkit draws nothing, but the clock runs on, so
# the first pictures after the restore show the ribbon where the time has brought it: in 6 s the
# camera turns by 0.6 rad and the trail grows, so the picture differs from the last one before by
# several times what it changes in 0.3 s (4 to 15 times in trials). A program that stopped its
# time while iconified would come back about one frame on from where it left, and a frozen one
# would not change after the restore.
# Two ways a user brings the window back: activating it from a task list, and a tool that asks
# the window manager to activate it and waits for it.
restore_with_wmctrl() {
    wmctrl -i -a "$1"
}
restore_with_xdotool() {
    # It complains about the moment when no window is active yet.
    timeout 10 xdotool windowactivate --sync "$1" 2>>"$WORK/tools.log"
}

start_vorlin
wait_until 30 ribbon_shown "$WORK/before-1.png" || true
for restore in restore_with_wmctrl restore_with_xdotool; do
    size=$(window_size "$WINDOW")
    shot "$WORK/before-1.png"
    sleep 0.3
    shot "$WORK/before-2.png"
    expect_ribbon "$WORK/before-2.png" "before iconifying"
    moment=$(changed_fraction "$WORK/before-1.png" "$WORK/before-2.png")

    window_iconify "$WINDOW"
    for second in 1 2 3 4 5 6; do
        sleep 1
        program_running || fail "the program ended $second s after iconifying"
    done

    "$restore" "$WINDOW" || fail "$restore could not ask to restore the window"
    window_managed_wait "$WINDOW"
    [ "$(window_size "$WINDOW")" = "$size" ] ||
        fail "restored at $(window_size "$WINDOW"), not $size"
    sleep 0.3
    shot "$WORK/after-1.png"
    sleep 0.3
    shot "$WORK/after-2.png"
    expect_ribbon "$WORK/after-1.png" "after restoring with $restore"
    expect_changed "$WORK/after-1.png" "$WORK/after-2.png" "after restoring with $restore"
    gap=$(changed_fraction "$WORK/before-2.png" "$WORK/after-1.png")
    at_least "$gap" "$(awk -v m="$moment" 'BEGIN { print 1.5 * m + 0.01 }')" ||
        fail "after $restore the picture changed by $gap, hardly more than in 0.3 s ($moment)"
    pass "restored with $restore after 6 s: ribbon shown, moved on ($gap changed, $moment in 0.3 s)"
done
end_with_key "after iconifying"
pass "still running after two iconify cycles, no GL error, ends on q"

# --- Resizing through the window manager.
# The smaller dimension of the window always spans the same part of the world, centred, with
# square pixels. So the central square of a landscape and of a portrait picture taken a moment
# apart show the same pattern, while squeezing both whole pictures into a square (what a renderer
# that stretched the picture would need to match them) shows two different patterns.
resize() {
    wmctrl -i -r "$WINDOW" -e "0,$1,$2,$3,$4"
    window_size_wait "$WINDOW" "$3x$4"
    sleep 0.2
}

start_vorlin
sleep 15  # a ribbon long enough that the next second of motion changes little of it
resize 40 40 400 400
shot "$WORK/square.png"
expect_ribbon "$WORK/square.png" "square 400x400"
resize 40 40 1200 400
shot "$WORK/landscape-1.png"
resize 40 40 400 960
shot "$WORK/portrait.png"
resize 40 40 1200 400
shot "$WORK/landscape-2.png"
for file in landscape-1 portrait landscape-2; do
    expect_ribbon "$WORK/$file.png" "$file"
done
for landscape in landscape-1 landscape-2; do
    centred=$(pattern_correlation "$WORK/$landscape.png" 400x400+400+0 \
        "$WORK/portrait.png" 400x400+0+280)
    squeezed=$(pattern_correlation "$WORK/$landscape.png" 1200x400+0+0 \
        "$WORK/portrait.png" 400x960+0+0)
    at_least "$centred" 0.7 ||
        fail "the centres of $landscape and the portrait differ (correlation $centred)"
    at_least "$centred" "$(awk -v s="$squeezed" 'BEGIN { print s + 0.2 }')" ||
        fail "$landscape and the portrait match as well squeezed ($squeezed) as centred ($centred)"
    pass "$landscape and portrait: same centre, square pixels ($centred; squeezed $squeezed)"
done

# Tiny sizes: the picture still fills the window and the program goes on; then back.
for tiny in 12x8 8x12 1x1; do
    resize 40 40 "${tiny%x*}" "${tiny#*x}"
    shot "$WORK/tiny.png"
    pass "tiny $tiny: picture of the window's size, still running"
done
resize 40 40 300 300
shot "$WORK/back-1.png"
sleep 0.3
shot "$WORK/back-2.png"
expect_ribbon "$WORK/back-1.png" "back at 300x300"
expect_changed "$WORK/back-1.png" "$WORK/back-2.png" "back at 300x300"
pass "back at 300x300 the ribbon fills the window and moves"
end_with_key "after resizing"
pass "no GL error over all sizes, ends on q"

# --- Moving the window leaves the animation alone: same size, still drawing, still changing.
# Where the window manager puts the frame against the requested position is its own affair, so
# the moves are checked against the first one.
start_vorlin
# A short young ribbon can lie almost wholly outside a 300x300 view: one 10 s old (the
# simulation's time, whatever the load), once drawn, stays in it while the window moves.
sleep 10
wait_until 30 ribbon_shown "$WORK/moved-1.png" || true
size=$(window_size "$WINDOW")
offset=""
for position in "100 100" "400 300" "800 200" "200 600"; do
    read -r wanted_x wanted_y <<<"$position"
    timeout 10 xdotool windowmove --sync "$WINDOW" "$wanted_x" "$wanted_y" ||
        fail "the window did not move to $wanted_x,$wanted_y within 10 s"
    read -r x y _ _ <<<"$(window_geometry "$WINDOW")"
    [ -n "$offset" ] || offset="$((x - wanted_x)),$((y - wanted_y))"
    [ "$((x - wanted_x)),$((y - wanted_y))" = "$offset" ] ||
        fail "asked to move to $wanted_x,$wanted_y the window went to $x,$y (first offset $offset)"
    [ "$(window_size "$WINDOW")" = "$size" ] ||
        fail "moving changed the size to $(window_size "$WINDOW")"
    sleep 0.2
    shot "$WORK/moved-1.png"
    sleep 0.3
    shot "$WORK/moved-2.png"
    expect_ribbon "$WORK/moved-1.png" "moved to $x,$y"
    expect_changed "$WORK/moved-1.png" "$WORK/moved-2.png" "moved to $x,$y"
    pass "moved to $x,$y: same size, ribbon still drawn and changing"
done
end_with_key "after moving"
pass "no GL error while moving, ends on q"

# shellcheck shell=bash
# The Wayland part of the shell test harness: a headless sway of the test's own, the program
# under it, its outputs, keys, pointer and screenshots. Source this file; it brings the general
# part, lib/harness.sh, with it.
#
# sway refuses to run as root, so it runs as an unprivileged user (nobody) with a runtime folder
# of its own inside the test's folder; the clients (the program, grim, wtype, swaymsg) run as the
# test's own user and reach it through that folder. Every test starts its own sway, so tests run
# side by side, and ends only the processes it started. Every wait has a time limit.

# Once only: a script that sources the X part too has the harness already, and its folder.
# shellcheck source=harness.sh
declare -F track_pid >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=pictures.sh
source "$(dirname "${BASH_SOURCE[0]}")/pictures.sh"

SWAY_USER=65534 # nobody
SWAY_PID=""
SWAY_RUNTIME=""

# Starts COMMAND in the background as the unprivileged user, in a clean environment whose HOME and
# XDG_RUNTIME_DIR are RUNTIME (made that user's, mode 700) with the NAME=VALUE words given before
# the command, its output in LOG; it ends with the test. Sets UNPRIVILEGED_PID to its pid. Every
# compositor the tests start runs so (lib/compositors.sh starts the others).
# Usage: unprivileged_start RUNTIME LOG [NAME=VALUE...] COMMAND [ARGUMENT...]
UNPRIVILEGED_PID=""
unprivileged_start() {
    local runtime=$1 log=$2
    shift 2
    chown -R "$SWAY_USER:$SWAY_USER" "$runtime"
    chmod 700 "$runtime"
    setpriv --reuid="$SWAY_USER" --regid="$SWAY_USER" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$runtime" XDG_RUNTIME_DIR="$runtime" "$@" >"$log" 2>&1 </dev/null &
    UNPRIVILEGED_PID=$!
    track_pid "$UNPRIVILEGED_PID"
}

# Starts sway as the unprivileged user with the runtime folder RUNTIME (its configuration in
# RUNTIME/config), its log in LOG and the variables given, waits until it answers with OUTPUTS
# active outputs, and exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK for the clients.
# Sets SWAY_LAUNCHED to its pid. Usage: _sway_launch RUNTIME LOG OUTPUTS NAME=VALUE...
SWAY_LAUNCHED=""
_sway_launch() {
    local runtime=$1 log=$2 outputs=$3 pid socket ipc
    shift 3
    unprivileged_start "$runtime" "$log" WLR_RENDERER=pixman "$@" sway -c "$runtime/config"
    pid=$UNPRIVILEGED_PID
    for _ in $(seq 100); do
        socket=$(find "$runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
        ipc=$(find "$runtime" -maxdepth 1 -type s -name 'sway-ipc.*.sock' | head -n 1)
        if [ -n "$socket" ] && [ -n "$ipc" ] &&
            [ "$(SWAYSOCK=$ipc swaymsg -t get_outputs -r 2>/dev/null | jq '[.[] | select(.active)] | length')" = "$outputs" ]; then
            export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc
            SWAY_LAUNCHED=$pid
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "sway did not start with $outputs outputs within 10 s: $(grep -v 'drm\|DRM\|libinput\|X11-unix' "$log" | tail -n 5)"
}

# The lines of a configuration: no title bars or borders, each output 640x480, then the lines
# given, then Xwayland off unless a line turns it on.
_sway_configuration() {
    local outputs=$1 prefix=$2 index
    shift 2
    echo "default_border none"
    echo "default_floating_border none"
    for index in $(seq "$outputs"); do
        echo "output $prefix-$index resolution 640x480"
    done
    printf '%s\n' "$@"
    [[ " $* " == *" xwayland "* ]] || echo "xwayland disable"
}

# Starts sway on its headless backend with OUTPUTS outputs (HEADLESS-1, HEADLESS-2, ...), each
# 640x480 unless a line of the configuration says otherwise, no title bars or borders, Xwayland
# off unless a line turns it on; every further argument is one more line of its configuration.
# Exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK for the clients.
# Usage: sway_start OUTPUTS [CONFIGURATION_LINE...]
sway_start() {
    local outputs=$1
    shift
    require_tools sway swaymsg setpriv jq
    [ -z "$SWAY_PID" ] || fail "sway_start: this test's sway runs already"
    # The unprivileged user must reach its runtime folder inside the test's folder.
    chmod 711 "$WORK"
    SWAY_RUNTIME=$(mktemp -d "$WORK/sway.XXXXXX")
    _sway_configuration "$outputs" HEADLESS "$@" >"$SWAY_RUNTIME/config"
    _sway_launch "$SWAY_RUNTIME" "$WORK/sway.log" "$outputs" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS="$outputs"
    SWAY_PID=$SWAY_LAUNCHED
}

# Starts a second sway inside this test's sway, on its Wayland backend, with OUTPUTS outputs
# (WL-1, WL-2, ...) that are windows of the first: an output is unplugged, as a monitor is, by
# closing its window (sway_unplug), which sway 1.7's headless outputs cannot be. From here on the
# clients' variables name the inner sway; OUTER_SWAYSOCK names the first.
# Usage: sway_start_nested OUTPUTS [CONFIGURATION_LINE...]
OUTER_SWAYSOCK=""
sway_start_nested() {
    local outputs=$1 runtime
    shift
    [ -n "$SWAY_PID" ] || fail "sway_start_nested: start the outer sway first"
    OUTER_SWAYSOCK=$SWAYSOCK
    runtime=$(mktemp -d "$WORK/nested.XXXXXX")
    _sway_configuration 0 WL "$@" >"$runtime/config"
    # The outer sway's socket by its path, as libwayland takes an absolute WAYLAND_DISPLAY.
    _sway_launch "$runtime" "$WORK/nested.log" "$outputs" WLR_BACKENDS=wayland WLR_WL_OUTPUTS="$outputs" \
        WAYLAND_DISPLAY="$SWAY_RUNTIME/$WAYLAND_DISPLAY"
}

# Unplugs OUTPUT of the inner sway by closing its window in the outer one, and waits until the
# inner sway has no such output.
sway_unplug() {
    local output=$1
    SWAYSOCK=$OUTER_SWAYSOCK swaymsg "[title=\"wlroots - $output\"] kill" >/dev/null ||
        fail "the outer sway did not close the window of $output"
    for _ in $(seq 50); do
        sway_output_names | grep -qx "$output" || return 0
        sleep 0.1
    done
    fail "$output is still there 5 s after its window was closed"
}

# Ends this test's sway with SIGNAL (TERM unless given) and waits for it.
sway_stop() {
    local signal=${1:-TERM}
    [ -n "$SWAY_PID" ] || return 0
    kill "-$signal" "$SWAY_PID" 2>/dev/null || true
    wait "$SWAY_PID" 2>/dev/null || true
    SWAY_PID=""
}

# A sway command; fails the test when sway refuses it.
sway_command() {
    local answer
    answer=$(swaymsg -- "$@" 2>&1) || fail "swaymsg $* failed: $answer"
}

# The names of the active outputs, one a line.
sway_output_names() {
    swaymsg -t get_outputs -r | jq -r '.[] | select(.active) | .name'
}

# The views in sway's tree as JSON lines of {app_id, shell (xdg_shell or xwayland), name,
# fullscreen, rect}.
sway_views() {
    swaymsg -t get_tree -r | jq -c '.. | objects | select(has("app_id") and (.type == "con" or .type == "floating_con"))
        | {app_id, shell, name, fullscreen: .fullscreen_mode, rect}'
}

# Waits up to 10 s for a view whose field FIELD (app_id, shell or name) is VALUE and prints it.
sway_view_wait() {
    local field=$1 value=$2 view
    for _ in $(seq 100); do
        view=$(sway_views | jq -c --arg value "$value" "select(.$field == \$value)" | head -n 1)
        [ -n "$view" ] && echo "$view" && return 0
        sleep 0.1
    done
    fail "no view with $field \"$value\" within 10 s: $(sway_views | head -n 5)"
}

# A screenshot of OUTPUT as FILE (PNG); CURSOR=with-cursor draws the pointer into it.
sway_screenshot() {
    local output=$1 file=$2 cursor=${3:-}
    require_tools grim
    timeout 20 grim ${cursor:+-c} -o "$output" "$file" 2>"$WORK/grim.err" ||
        fail "grim could not take a screenshot of $output: $(head -n 3 "$WORK/grim.err")"
}

# Types with wtype after a pause, so that the program has the keyboard that wtype's virtual one
# gives the seat before the first key: sway_keys WTYPE_ARGUMENT...
sway_keys() {
    require_tools wtype
    timeout 10 wtype -s 300 "$@" 2>"$WORK/wtype.err" || fail "wtype $* failed: $(head -n 3 "$WORK/wtype.err")"
}

# Gives the seat a pointer device (headless sway has none, so clients get no pointer) until the
# test ends; `sway_command seat - cursor ...` then moves and clicks it.
# Usage: sway_pointer_start TEST_CLIENT
sway_pointer_start() {
    local client=$1
    mkfifo "$WORK/pointer.in"
    "$client" pointer <"$WORK/pointer.in" >"$WORK/pointer.out" 2>"$WORK/pointer.err" &
    track_pid $!
    exec 9>"$WORK/pointer.in"
    for _ in $(seq 50); do
        grep -qx ready "$WORK/pointer.out" && return 0
        sleep 0.1
    done
    fail "the test client's pointer device did not start: $(head -n 3 "$WORK/pointer.err")"
}

# Starts a terminal, foot, whose background is the colour RRGGBB (hexadecimal), as an ordinary
# window of the desktop, and waits for sway to show it; it ends with the test.
sway_terminal_start() {
    local colour=$1
    require_tools foot
    foot --override="colors.background=$colour" sleep 1000 >"$WORK/foot.log" 2>&1 </dev/null &
    track_pid $!
    sway_view_wait app_id foot >/dev/null
}

# --- the program

# Fails unless the program ends within SECONDS with STATUS, having written nothing; WHAT says
# what ended it.
expect_program_end() {
    local seconds=$1 status=$2 what=$3
    program_wait_exit "$seconds" || fail "$what did not end the program within $seconds s"
    [ "$PROGRAM_STATUS" -eq "$status" ] || fail "$what ended the program with status $PROGRAM_STATUS, not $status"
    expect_silent_program "$what"
}

# The processes a process started and that still run, one pid a line.
child_processes() {
    pgrep -P "$1" || true
}

# The processes a process started, those they started, and so on, one pid a line.
descendant_processes() {
    local child
    for child in $(child_processes "$1"); do
        echo "$child"
        descendant_processes "$child"
    done
}

# Of a client run with WAYLAND_DEBUG=client and its standard error in LOG: the frames each of its
# surfaces presented (wl_surface commits) from line FROM of the log on, one "COUNT wl_surface@ID"
# a line, the most first. Surfaces that presented nothing there are not listed.
surface_commits() {
    local log=$1 from=$2
    tail -n "+$from" "$log" | grep -o ' -> wl_surface@[0-9]*\.commit()' | sed 's/^ -> //; s/\.commit()$//' |
        sort | uniq -c | sort -rn | awk '{ print $1, $2 }'
}

# --- pictures of an output (the checks of a picture are lib/pictures.sh's)

# Cuts WIDTHxHEIGHT+X+Y out of a picture into a new PNG (8-bit RGB, as the picture tool reads
# it) and prints its name.
picture_crop() {
    local file=$1 geometry=$2 out
    require_tools convert
    out=$(mktemp "$WORK/crop.XXXXXX.png")
    convert "$file" -crop "$geometry" +repage -depth 8 "PNG24:$out" || fail "convert cannot crop $file"
    echo "$out"
}

# Pixels of FILE that are exactly the colour "R,G,B" (not black): every other pixel made black,
# then that colour white, and the white counted.
colour_pixels() {
    convert "$1" -alpha off -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -colorspace gray \
        -format '%[fx:round(mean*w*h)]\n' info: || fail "convert cannot count colours in $1"
}

# Waits up to SECONDS for a screenshot of OUTPUT that shows the ribbon, kept as FILE: at least
# half its pixels black (the desktop's grey and a window's colours are no black) and LEAST_LIT
# lit pixels or more.
wait_for_ribbon() {
    local output=$1 file=$2 least_lit=$3 seconds=$4
    for _ in $(seq $((seconds * 4))); do
        sway_screenshot "$output" "$file"
        read_stats "$file" >/dev/null
        [ $((STATS[black] * 2)) -ge $((STATS[width] * STATS[height])) ] && [ "${STATS[lit]}" -ge "$least_lit" ] &&
            return 0
        sleep 0.25
    done
    fail "$output shows no ribbon after $seconds s: ${STATS[black]} of $((STATS[width] * STATS[height])) pixels black, ${STATS[lit]} lit"
}

# How much finer than its half-size copy a picture is: the pixels that change by more than 24 of
# 255 when it is halved and doubled again (by pixel replication). A buffer drawn at the output's
# own pixels has detail in every pixel along the ribbon's edges; one drawn at half the pixels and
# enlarged by the compositor has next to none.
fine_detail() {
    local file=$1 coarse="$1.coarse.png" size
    size=$(identify -format '%wx%h' "$file")
    convert "$file" -sample 50% -sample "$size!" -depth 8 "PNG24:$coarse" || fail "convert cannot resample $file"
    differing_pixels "$file" "$coarse" 24
}

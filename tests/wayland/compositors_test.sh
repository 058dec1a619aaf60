#!/usr/bin/env bash
# The program's four roles under one of the compositors Debian ships, each headless as an
# unprivileged user (lib/compositors.sh): the rows of the table below for that compositor. A role
# the compositor offers runs as one process, shows a moving pink ribbon on black in a picture of
# the window or of every output where the compositor gives a test a picture, has its frames
# presented where it gives none (mutter), and ends with 0 within a second on SIGTERM. A role it
# cannot offer (the layer shell's, where there is none) is refused with the one line that says so,
# status 1, leaving no process.
# Usage: compositors_test.sh PROGRAM TEST_CLIENT COMPOSITOR
source "$(dirname "$0")/../../lib/compositors.sh"
program=$1
compositor=$3
require_tools convert identify node setsid

name=$(basename "$program")

# Row: compositor | role | what it shows. The role is the program's option, or "window" for none.
#   picture  a moving pink ribbon on black in pictures of the window (a plain window), of the
#            first output (--fullscreen) or of every output (the layer shell's roles)
#   frames   the compositor gives a test no picture: its surfaces' frames presented, 20 or more
#            in 2 s (the default pace is 33 a second)
#   frames-then-stalling-picture
#            cage 0.1.4: its frames presented, as for frames, and a pink ribbon on black in the
#            picture, which moves within 10 s of the first: cage's pictures (wlroots' screencopy,
#            grim) stop for a second or more, now and then, for any client that draws slower than
#            its 60 Hz output. A wl_shm client of a few lines without this program or Mesa,
#            moving a bar every 30 ms, showed no change between two pictures 1 s apart in 4 of 10
#            runs (none of 10 at every 16 ms), as this program did in 6 of 10 at its default pace
#            while committing a new frame 33 times a second.
#   refused  no layer shell: "$name: the compositor has no layer shell (zwlr_layer_shell_v1), which
#            ROLE needs; use --fullscreen instead", status 1
rows=(
    "sway|window|picture"
    "sway|--fullscreen|picture"
    "sway|--background|picture"
    "sway|--overlay|picture"
    "weston|window|picture"
    "weston|--fullscreen|picture"
    "weston|--background|refused"
    "weston|--overlay|refused"
    "cage|window|frames-then-stalling-picture"
    "cage|--fullscreen|frames-then-stalling-picture"
    "cage|--background|refused"
    "cage|--overlay|refused"
    "kwin|window|picture"
    "kwin|--fullscreen|picture"
    "kwin|--background|picture"
    "kwin|--overlay|picture"
    "mutter|window|frames"
    "mutter|--fullscreen|frames"
    "mutter|--background|refused"
    "mutter|--overlay|refused"
)

least_lit=300
# Lit pixels the ribbon has before its pictures are judged: a ribbon just born has few, and turned
# edge-on a moment later fewer than least_lit.
grown_lit=1500

window_picture() {
    compositor_window_screenshot "$2"
}

# weston's pictures carry the fourth byte of the buffers' pixels as their alpha, and its pixman
# renderer takes it for the alpha of premultiplied pixels: below 255 it turns the ribbon's bright
# parts to wrapped colours. The program's buffers say alpha 1 in every pixel, so every pixel of
# weston's picture WHOLE of the output (the panel's and the window's) is opaque.
expect_opaque_picture() {
    local whole=$1 what=$2 translucent
    translucent=$(convert "$whole" -alpha extract -threshold 99.9% -negate -format '%[fx:round(mean*w*h)]' info:) ||
        fail "convert cannot read the alpha of $whole"
    [ "$translucent" -eq 0 ] || fail "$what: $translucent pixels of weston's picture are not opaque (the buffers' alpha is not 1)"
    echo "$what: every pixel of weston's picture opaque"
}

# A role the compositor offers: the picture or the frames, one process, SIGTERM.
# Usage: run_row ROLE EXPECTED [PROGRAM_OPTION...]
run_row() {
    local role=$1 expected=$2 arguments=() outputs=() output width height what frames left
    shift 2
    [ "$role" = window ] || arguments=("$role")
    arguments+=("$@")
    what="$compositor, $role${*:+ $*}"
    if [ "$expected" = frames ]; then
        program_start env WAYLAND_DEBUG=client "$program" ${arguments[@]+"${arguments[@]}"}
    else
        program_start "$program" ${arguments[@]+"${arguments[@]}"}
    fi
    case $expected in
    picture | stalling-picture)
        if [ "$role" = window ]; then
            read -r width height < <(compositor_window_size)
            wait_until 20 compositor_window_shown || fail "$what: the compositor shows no window within 20 s: $(tail -n 1 "$WORK/kwin_screenshot.err" 2>/dev/null)"
            echo "$what: the window's picture"
            wait_for_pink_on_black 20 window_picture window "$WORK/waiting.png" "$width" "$height" "$grown_lit"
            if [ "$expected" = stalling-picture ]; then
                expect_ribbon_moves window_picture window "$WORK/first.png" "$WORK/second.png" 10 "$width" "$height" "$least_lit" 0
            else
                expect_ribbon_moves window_picture window "$WORK/first.png" "$WORK/second.png" 1 "$width" "$height" "$least_lit"
            fi
            [ "$compositor" != weston ] || expect_opaque_picture "$WORK/second.png.whole.png" "$what"
        else
            outputs=("${COMPOSITOR_OUTPUTS[@]}")
            # A window full screen covers one output, the first here.
            [ "$role" != --fullscreen ] || outputs=("${outputs[0]}")
            for output in "${outputs[@]}"; do
                echo "$what: the picture of $output"
                wait_for_pink_on_black 20 compositor_screenshot "$output" "$WORK/waiting.png" \
                    "$COMPOSITOR_WIDTH" "$COMPOSITOR_HEIGHT" "$grown_lit"
                if [ "$expected" = stalling-picture ]; then
                    expect_ribbon_moves compositor_screenshot "$output" "$WORK/first.png" "$WORK/second.png" 10 \
                        "$COMPOSITOR_WIDTH" "$COMPOSITOR_HEIGHT" "$least_lit" 0
                else
                    expect_ribbon_moves compositor_screenshot "$output" "$WORK/first.png" "$WORK/second.png" 1 \
                        "$COMPOSITOR_WIDTH" "$COMPOSITOR_HEIGHT" "$least_lit"
                fi
                [ "$compositor" != weston ] || expect_opaque_picture "$WORK/second.png" "$what"
            done
        fi
        ;;
    frames)
        # mutter gives a test no picture of its outputs (a screen cast needs PipeWire), so the
        # picture's colours cannot be checked here: that the compositor shows the surface's frames
        # can.
        wait_until 20 _frames_at_least 10 || fail "$what: only $(presented_frames "$WORK/stderr") frames presented in 20 s"
        frames=$(presented_frames "$WORK/stderr")
        sleep 2
        frames=$(($(presented_frames "$WORK/stderr") - frames))
        [ "$frames" -ge 20 ] || fail "$what: $frames frames presented in 2 s, expected 20 or more"
        echo "$what: $frames frames presented in 2 s"
        ;;
    esac
    program_running || fail "$what: the program ended"
    left=$(child_processes "$PROGRAM_PID")
    [ -z "$left" ] || fail "$what: the program runs in more than one process (its children: ${left//$'\n'/ })"
    kill -TERM "$PROGRAM_PID"
    program_wait_exit 1 || fail "$what: SIGTERM did not end the program within a second"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "$what: SIGTERM ended the program with status $PROGRAM_STATUS, not 0"
    [ ! -s "$WORK/stdout" ] || fail "$what: the program wrote to stdout: $(head -c 200 "$WORK/stdout")"
    # Under WAYLAND_DEBUG libwayland's lines begin with their time in brackets.
    left=$(grep -v '^\[ *[0-9.]*\] ' "$WORK/stderr" | head -n 3)
    [ -z "$left" ] || fail "$what: the program wrote to stderr: $left"
    case $expected in
    stalling-picture) pass "$what: a pink ribbon on black in the picture of $([ "$role" = window ] && echo "the window" || echo "${outputs[*]}"), moving within 10 s (cage's pictures stall); one process; SIGTERM ends it with 0" ;;
    picture) pass "$what: a moving pink ribbon on black in the picture of $([ "$role" = window ] && echo "the window" || echo "${outputs[*]}"); one process; SIGTERM ends it with 0" ;;
    frames) pass "$what: $frames frames presented in 2 s; one process; SIGTERM ends it with 0" ;;
    esac
}
_frames_at_least() {
    [ "$(presented_frames "$WORK/stderr")" -ge "$1" ]
}

# A role the compositor cannot offer: the line, the status, nothing left.
refused_row() {
    local role=$1 line left
    line="$name: the compositor has no layer shell (zwlr_layer_shell_v1), which $role needs; use --fullscreen instead"
    # In a process group of its own, so that any process it leaves is found, and no other test's.
    program_start setsid "$program" "$role"
    program_wait_exit 5 || fail "$compositor, $role: the program still runs after 5 s"
    [ "$PROGRAM_STATUS" -eq 1 ] || fail "$compositor, $role: status $PROGRAM_STATUS, expected 1 ($(head -n 1 "$WORK/stderr"))"
    [ ! -s "$WORK/stdout" ] || fail "$compositor, $role: the program wrote to stdout: $(head -n 3 "$WORK/stdout")"
    [ "$(cat "$WORK/stderr")" = "$line" ] ||
        fail "$compositor, $role: the program printed \"$(head -n 3 "$WORK/stderr")\", expected the one line \"$line\""
    left=$(pgrep -g "$PROGRAM_PID" || true)
    [ -z "$left" ] || fail "$compositor, $role: processes of the program are left: $left"
    pass "$compositor, $role: refused with status 1 and \"$line\""
}

compositor_start "$compositor"
ran=0
for row in "${rows[@]}"; do
    IFS='|' read -r row_compositor role expected <<<"$row"
    [ "$row_compositor" = "$compositor" ] || continue
    case $expected in
    picture | frames) run_row "$role" "$expected" ;;
    frames-then-stalling-picture)
        run_row "$role" frames
        run_row "$role" stalling-picture
        ;;
    refused) refused_row "$role" ;;
    *) fail "a row with no such expectation: $row" ;;
    esac
    ran=$((ran + 1))
done
[ "$ran" -eq 4 ] || fail "$ran rows for $compositor, not one for each of the four roles"

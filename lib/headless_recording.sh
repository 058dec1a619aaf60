# shellcheck shell=bash
# Recording the program without a display: it runs in a private Xvfb, and a still (PNG) and a
# short animated GIF of its window are written. Source this file; tools/run.sh and
# tools/make-pictures.sh both record through record_pictures.

# What recording needs, for lib/system_packages.sh. ImageMagick is found by identify: some
# machines carry a stand-in convert of their own.
# shellcheck disable=SC2034 # read by the scripts that source this file
recording_needs=(Xvfb:xvfb xdotool:xdotool xwd:x11-apps convert:imagemagick identify:imagemagick)

_recording_dir=$(dirname "${BASH_SOURCE[0]}")

# record_pictures OUT_DIR WARM_UP_SECONDS GIF_FRAMES VORLIN_BINARY [PROGRAM_ARGUMENT...]
# Lets the ribbon grow for WARM_UP_SECONDS, then writes OUT_DIR/vorlin.png and GIF_FRAMES frames,
# a tenth of a second apart, to OUT_DIR/vorlin.gif, and prints where they are.
record_pictures() {
    local out=$1 warm_up=$2 frames=$3 binary=$4
    shift 4
    local size=480x360 interval=0.1

    # The X server, the program and the temporary folder of the test harness, all ended at exit.
    # shellcheck source=xserver.sh
    source "$_recording_dir/xserver.sh"
    # The harness's helpers report their own failures with a message; errexit would end the
    # script at a helper's inner step, before that message. Every step below checks its result.
    set +e
    xserver_start
    # -geometry is the toolkit's own option: the command line goes whole to it. Arguments given
    # by the caller come after it, so a size of theirs wins.
    program_start "$binary" -geometry "$size" "$@"
    window_wait
    # Wholly on the screen, so the captures hold the whole window: the toolkit's default position
    # is one pixel off the screen's edge.
    xdotool windowmove --sync "$WINDOW" 0 0
    sleep "$warm_up"
    program_running || fail "the program ended before the pictures were taken"
    size=$(window_size "$WINDOW")

    mkdir -p "$out" "$WORK/frames" || fail "cannot create $out"
    out=$(cd "$out" && pwd)
    screenshot "$WINDOW" "$WORK/still.png"
    convert "$WORK/still.png" -strip "$out/vorlin.png" || fail "convert could not write $out/vorlin.png"

    # Raw captures first, converted afterwards, so the frames are evenly spaced in time.
    local frame start end delay
    start=$(date +%s.%N)
    for frame in $(seq -w 1 "$frames"); do
        timeout 20 xwd -silent -id "$WINDOW" >"$WORK/frames/$frame.xwd" || fail "xwd could not read the window"
        sleep "$interval"
    done
    end=$(date +%s.%N)
    program_running || fail "the program ended while it was recorded"
    # The delay of each GIF frame, in hundredths of a second, so it plays at the real speed.
    delay=$(awk -v start="$start" -v end="$end" -v frames="$frames" \
        'BEGIN { printf "%d", (end - start) / frames * 100 + 0.5 }')
    convert -delay "$delay" -loop 0 "$WORK"/frames/*.xwd +dither -colors 128 -layers Optimize \
        "$out/vorlin.gif" || fail "convert could not write $out/vorlin.gif"

    echo "$out/vorlin.png: a still of $size, $(stat -c %s "$out/vorlin.png") bytes"
    echo "$out/vorlin.gif: $frames frames of $size, $delay/100 s each, $(stat -c %s "$out/vorlin.gif") bytes"
}

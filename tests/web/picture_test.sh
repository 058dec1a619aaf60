#!/usr/bin/env bash
# The picture in the browser against the native program's: the program with a held clock draws
# the same scripted time in Xvfb with Mesa's renderer and in headless Chromium, at 400 x 400
# and at 480 x 320.
# The lit masks must coincide, the mean lit colours agree, and few pixels differ by more than
# 8 of 255 in any channel.
#
# Measured on the development machine: overlap 0.9992, mean lit colours 0.01% apart in each
# channel, 0.24% of the lit pixels more than 8 levels off at 400 x 400; 0.9994, 0.03 to 0.05%
# and 0.23% at 480 x 320. The bounds are 0.99, 1% and 1%. What a fault in the browser's drawing
# does to the three figures at 400 x 400, each tried once on this scene:
#   no specular term                          0.995   4.7% 14.9% 10.9%   40.6% off
#   one-sided (back faces lit as front)       0.965   4.9%  5.1%  5.5%   68.0% off
#   front and back colours swapped            0.965  31.8% 36.7% 36.2%   95.8% off
#   no scene ambient                          0.786   4.6%  8.9%  8.6%   96.8% off
#   specular also where n.L <= 0              0.997   1.6% 10.3%  6.5%   36.7% off
#   shininess 1 instead of 4                  0.998   4.4% 27.1% 16.5%   57.1% off
#   lit colours not clamped per vertex        0.999   0.3%  0.1%  0.1%    2.6% off
#   quads split along the other diagonal      0.979   0.5%  0.3%  0.2%   17.2% off
#   normals not normalised                    no change: the program's normals have unit length
# Usage: picture_test.sh HELD_CLOCK_PROGRAM BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/xserver.sh"
program=$1
web=$2
here=$(cd "$(dirname "$0")" && pwd)
require_tools node chromium xwd convert
[ -f "$web/tests/held_clock.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"

# 38 s of scripted time in 40 ms frames: the ring is full, its oldest end fading in.
start=5000000
step=40
frames=950

# Takes both pictures at WIDTHxHEIGHT and compares them.
compare_at() {
    local width=$1 height=$2
    program_start "$program" "$start" "$step" "$frames" -geometry "${width}x${height}+0+0"
    for _ in $(seq 600); do
        grep -q '^held at frame' "$WORK/stdout" && break
        program_running || fail "the native program ended before its clock stopped"
        sleep 0.1
    done
    grep -q '^held at frame' "$WORK/stdout" || fail "the native clock did not stop within 60 s"
    echo "native: $(cat "$WORK/stdout")"
    window_wait
    sleep 1
    screenshot "$WINDOW" "$WORK/native.png"
    convert "$WORK/native.png" -depth 8 -type TrueColor "PNG24:$WORK/native-${width}x${height}.png"
    # The held-clock program prints its one line, so it is not silent; it ends as usual.
    press_key "$WINDOW" q
    program_wait_exit 5 || fail "the native program did not end on q"

    timeout 200 node "$here/picture_web.js" "$web" "$start" "$step" "$frames" "$width" "$height" \
        "$WORK/browser-${width}x${height}.png" || fail "the browser's picture could not be taken"
    if [ -n "${VORLIN_PICTURE_FOLDER:-}" ]; then
        cp "$WORK/native-${width}x${height}.png" "$WORK/browser-${width}x${height}.png" \
            "$VORLIN_PICTURE_FOLDER/"
    fi
    node "$here/compare_pictures.js" "$WORK/native-${width}x${height}.png" \
        "$WORK/browser-${width}x${height}.png" 0.99 0.01 0.01 ||
        fail "at ${width}x${height} the browser's picture does not match the native one"
    pass "at ${width}x${height} the browser draws the native picture"
}

xserver_start
compare_at 400 400
# Wider than high: the aspect rule and the frustum built from it.
compare_at 480 320

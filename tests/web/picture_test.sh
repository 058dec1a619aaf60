#!/usr/bin/env bash
# The picture in the browser against the native program's: the program with a held clock draws
# the same scripted time in Xvfb with Mesa's renderer and in headless Chromium, at 400 x 400.
# The lit masks must coincide and the mean lit colours agree.
#
# Measured on the development machine: overlap 0.979, mean lit colours 0.50%, 0.29% and 0.17%
# apart (red, green, blue). The bounds are 0.95 and 2%. What a wrong lighting term in the
# browser's shader does to the figures, each tried once on this scene:
#   no specular term:                       overlap 0.979, colour off by 4.1%, 15.0%, 10.6%
#   one-sided (back faces lit as front):    overlap 0.948, colour off by 5.6%, 6.2%, 6.3%
#   no scene ambient:                       overlap 0.773, colour off by 4.4%, 9.5%, 9.0%
#   specular also where n.L <= 0:           overlap 0.978, colour off by 2.3%, 10.5%, 7.2%
#   diffuse and specular also where n.L <= 0: overlap 0.813, colour off by 11.5%, 11.7%, 12.2%
#   faces swapped (front colour on back):   overlap 0.948, colour off by 32.6%, 37.8%, 37.2%
#   lit colours not clamped per vertex:     overlap 0.979, colour off by 0.9%, 0.2%, 0.3%
# so every term but the clamp is caught; leaving out the clamp changes too little to tell here.
# Usage: picture_test.sh HELD_CLOCK_PROGRAM BUILD_WEB_DIR
source "$(dirname "$0")/../x11/xserver.sh"
program=$1
web=$2
here=$(cd "$(dirname "$0")" && pwd)
require_tools node chromium xwd convert
[ -f "$web/tests/held_clock.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"

# 38 s of scripted time in 40 ms frames: the ring is full, its oldest end fading in.
start=5000000
step=40
frames=950
size=400

xserver_start
program_start "$program" "$start" "$step" "$frames" -geometry ${size}x${size}+0+0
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
convert "$WORK/native.png" -depth 8 -type TrueColor "PNG24:$WORK/native24.png"

timeout 200 node "$here/picture_web.js" "$web" "$start" "$step" "$frames" "$size" "$size" \
    "$WORK/browser.png" || fail "the browser's picture could not be taken"
if [ -n "${VORLIN_PICTURE_FOLDER:-}" ]; then
    cp "$WORK/native24.png" "$WORK/browser.png" "$VORLIN_PICTURE_FOLDER/"
fi
node "$here/compare_pictures.js" "$WORK/native24.png" "$WORK/browser.png" 0.95 0.02 ||
    fail "the browser's picture does not match the native one"
pass "the browser draws the native picture"

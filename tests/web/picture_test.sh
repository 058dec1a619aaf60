#!/usr/bin/env bash
# The picture in the browser against the native program's: the program with a held clock draws
# the same scripted time in Xvfb with Mesa's renderer and in headless Chromium, at 400 x 400.
# The lit masks must coincide and the mean lit colours agree.
#
# What the figures show: the two pictures measured 0.98 or more overlap and under 1% colour
# difference (see the README). Lighting terms left out in the browser's shader, measured once
# with this scene: without the specular term the mean colour falls by about 20 to 30% in every
# channel; with one-sided lighting (back faces lit with the front normal) the overlap stays but
# the mean colour moves by about 10 to 20%; without the diffuse term it falls by over 40%.
# Usage: picture_test.sh HELD_CLOCK_PROGRAM BUILD_WEB_DIR
source "$(dirname "$0")/../x11/xserver.sh"
program=$1
web=$2
here=$(cd "$(dirname "$0")" && pwd)
require_tools node xwd convert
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
node "$here/compare_pictures.js" "$WORK/native24.png" "$WORK/browser.png" 0.95 0.03 ||
    fail "the browser's picture does not match the native one"
pass "the browser draws the native picture"

#!/usr/bin/env bash
# Writes a screenshot, docs/vorlin.png, and a short animated GIF, docs/vorlin.gif, of the real
# program running in its own Xvfb with Mesa's software renderer.
# Usage: tools/make_pictures.sh [VORLIN_BINARY]   (without one, builds build/vorlin)
# PICTURES_DIR names another folder for the two files (tools/watch_headless.sh uses out/).
set -eo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-}
out=${PICTURES_DIR:-$root/docs}
if [ -z "$binary" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target vorlin >/dev/null
    binary=$root/build/vorlin
fi

# The test harness: its own X server on a display it picks, and everything it started ended at
# exit, with its temporary folder.
source "$root/tests/x11/xserver.sh"
require_tools xwd convert

size=480x360
warm_up_seconds=12   # the ribbon grows for 30 s; by now it shows a good length of path
gif_frames=40
gif_interval=0.1     # seconds between captures

xserver_start
# -geometry is the toolkit's own option: the command line goes whole to it.
program_start "$binary" -geometry "$size+0+0"
window_wait
sleep "$warm_up_seconds"
program_running || fail "the program ended before the pictures were taken"

mkdir -p "$out" "$WORK/frames"
screenshot "$WINDOW" "$WORK/still.png"
convert "$WORK/still.png" -strip "$out/vorlin.png"

# Raw captures first, converted afterwards, so the frames are evenly spaced in time.
start=$(date +%s.%N)
for frame in $(seq -w 1 "$gif_frames"); do
    xwd -silent -id "$WINDOW" >"$WORK/frames/$frame.xwd" || fail "xwd could not read the window"
    sleep "$gif_interval"
done
end=$(date +%s.%N)
# The delay of each GIF frame, in hundredths of a second, so it plays at the real speed.
delay=$(awk -v start="$start" -v end="$end" -v frames="$gif_frames" \
    'BEGIN { printf "%d", (end - start) / frames * 100 + 0.5 }')

convert -delay "$delay" -loop 0 "$WORK"/frames/*.xwd +dither -colors 128 -layers Optimize \
    "$out/vorlin.gif"

echo "$out/vorlin.png: $(identify -format '%wx%h' "$out/vorlin.png"), $(stat -c %s "$out/vorlin.png") bytes"
echo "$out/vorlin.gif: $gif_frames frames of $size, $delay/100 s each," \
    "$(stat -c %s "$out/vorlin.gif") bytes"

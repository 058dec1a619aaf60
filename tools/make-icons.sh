#!/usr/bin/env bash
# Writes Vorlin's icon from a picture of the real program: the ribbon as it runs in its own Xvfb
# with Mesa's software renderer, cut to the square around its lit part, on black. Writes the
# PNG files of the hicolor theme's sizes, data/icons/hicolor/SIZExSIZE/apps/vorlin.png, and the
# Windows icon data/windows/vorlin.ico with several sizes from the same picture.
# Usage: tools/make-icons.sh [VORLIN_BINARY]   (without one, builds build/vorlin)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-}
source "$root/lib/system_packages.sh"
# shellcheck source=../lib/headless_recording.sh
source "$root/lib/headless_recording.sh"
# What recording the program needs, and Node for the picture tool.
ensure_packages "${recording_needs[@]}" node:nodejs || exit 1
if [ -z "$binary" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target vorlin >/dev/null
    binary=$root/build/vorlin
fi
hicolor_sizes=(16 22 24 32 48 64 128 256 512)
windows_sizes=(16 24 32 48 64 128 256)

# shellcheck source=../lib/xserver.sh
source "$root/lib/xserver.sh"
set +e  # the harness's helpers report their own failures; every step below checks its result
xserver_start
program_start "$binary" -geometry 600x600
window_wait
xdotool windowmove --sync "$WINDOW" 0 0
# After 12 s the ribbon has a good length of path and fills much of the window.
sleep 12
program_running || fail "the program ended before the picture was taken"
screenshot "$WINDOW" "$WORK/still.png"

# The square around the lit pixels (as the tests define them), a twentieth of its side as a
# black margin, so the ribbon fills the icon at every size.
read_stats "$WORK/still.png" >/dev/null
width=${STATS[width]} height=${STATS[height]} min_x=${STATS[min_x]} max_x=${STATS[max_x]}
min_y=${STATS[min_y]} max_y=${STATS[max_y]}
[ "${STATS[lit]}" -gt 1000 ] || fail "only ${STATS[lit]} lit pixels in the program's picture"
side=$(((max_x - min_x > max_y - min_y ? max_x - min_x : max_y - min_y) + 1))
side=$((side + side / 10))
centre_x=$(((min_x + max_x) / 2))
centre_y=$(((min_y + max_y) / 2))
convert "$WORK/still.png" -background black -gravity northwest \
    -crop "${width}x${height}+0+0" -extent "$((width + 2 * side))x$((height + 2 * side))-$side-$side" \
    +repage -crop "${side}x${side}+$((centre_x + side - side / 2))+$((centre_y + side - side / 2))" +repage \
    "$WORK/square.png" || fail "convert could not cut the square out of the picture"

# Metadata left out (no time stamps), so the files hold only the picture.
# shellcheck disable=SC2054 # ImageMagick's own comma-separated values
png_options=(-strip -define png:exclude-chunks=date,time -define png:color-type=2)
for size in "${hicolor_sizes[@]}"; do
    out=$root/data/icons/hicolor/${size}x${size}/apps/vorlin.png
    mkdir -p "$(dirname "$out")"
    convert "$WORK/square.png" -filter Lanczos -resize "${size}x${size}" "${png_options[@]}" "$out" ||
        fail "convert could not write $out"
done
ico_inputs=()
for size in "${windows_sizes[@]}"; do
    ico_inputs+=("$root/data/icons/hicolor/${size}x${size}/apps/vorlin.png")
done
convert "${ico_inputs[@]}" "$root/data/windows/vorlin.ico" || fail "convert could not write vorlin.ico"
echo "icons of ${hicolor_sizes[*]} pixels in $root/data/icons/hicolor, cut from a ${side}-pixel square"
echo "$root/data/windows/vorlin.ico: $(identify "$root/data/windows/vorlin.ico" | awk '{print $3}' | tr '\n' ' ')"

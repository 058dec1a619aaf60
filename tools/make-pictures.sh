#!/usr/bin/env bash
# Writes the pictures at the top of the README: a still, docs/vorlin.png, and a short animated
# GIF, docs/vorlin.gif, of the real program running in its own Xvfb with Mesa's software
# renderer, recorded as tools/run.sh records it without a display, only longer.
# Usage: tools/make-pictures.sh [VORLIN_BINARY]   (without one, builds build/vorlin)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-}
source "$root/lib/system_packages.sh"
source "$root/lib/headless_recording.sh"
ensure_packages "${recording_needs[@]}" || exit 1
if [ -z "$binary" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    cmake --build "$root/build" --target vorlin >/dev/null
    binary=$root/build/vorlin
fi
# The ribbon grows for 30 s; after 12 it shows a good length of path.
record_pictures "$root/docs" 12 40 "$binary"

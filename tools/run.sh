#!/usr/bin/env bash
# Builds the program and runs the animation in a window. Any character key ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorlin >/dev/null

display=${DISPLAY:-}
display_number=${display#:}
socket=/tmp/.X11-unix/X${display_number%%.*}
if [ -z "$display" ] || { [[ $display == :* ]] && [ ! -S "$socket" ]; }; then
    echo "No X display here; to watch Vorlin headless, run tools/watch_headless.sh (it runs the program in Xvfb and writes a screenshot and a GIF to out/)." >&2
    exit 1
fi
exec build/vorlin "$@"

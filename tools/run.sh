#!/usr/bin/env bash
# Builds the program and shows it. With a usable X display it runs in a window there, until a key
# that types a character ends it. Without one (DISPLAY unset, or a display that cannot be opened)
# it runs for some seconds in a private Xvfb instead, and a still and an animated GIF of it are
# written into out/. Arguments go to the program, that is to its toolkit (-geometry, -display).
#
# As root, the packages this needs are installed with apt-get; as another user the one apt-get
# line that installs them is printed. The environment may name other places and a duration:
# VORLIN_BUILD_DIR (build-run), VORLIN_OUT_DIR (out), VORLIN_RECORD_SECONDS (6, the ribbon's
# growth before the still; the GIF's 30 frames take about 3 s more).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source lib/system_packages.sh
source lib/headless_recording.sh

build_dir=${VORLIN_BUILD_DIR:-build-run}
out_dir=${VORLIN_OUT_DIR:-out}
record_seconds=${VORLIN_RECORD_SECONDS:-6}
gif_frames=30

# Only the program: its tests and benchmarks need libraries of their own (tools/test.sh builds
# those in build/).
build_needs=(cmake:cmake ninja:ninja-build c++:g++ dpkg:freeglut3-dev dpkg:libglu1-mesa-dev)

# The display the program would open: its -display option, else DISPLAY.
display=${DISPLAY:-}
arguments=("$@")
for ((i = 0; i + 1 < ${#arguments[@]}; i++)); do
    [ "${arguments[i]}" = -display ] && display=${arguments[i + 1]}
done

# "yes" or "no" as xdpyinfo can open the display or not; "unknown" without xdpyinfo.
display_usable() {
    if [ -z "$display" ]; then
        echo no
    elif ! command -v xdpyinfo >/dev/null 2>&1; then
        echo unknown
    elif timeout 10 xdpyinfo -display "$display" >/dev/null 2>&1; then
        echo yes
    else
        echo no
    fi
}

build() {
    mkdir -p "$build_dir"
    if ! { cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_BUILD_TESTS=OFF \
        -DVORLIN_BUILD_BENCHMARKS=OFF -DVORLIN_BUILD_WAYLAND=OFF &&
        cmake --build "$build_dir" --target vorlin; } >"$build_dir/run.log" 2>&1; then
        tail -n 30 "$build_dir/run.log" >&2
        echo "the build failed; its whole output is in $build_dir/run.log" >&2
        exit 1
    fi
}

# Records the program with the arguments given, less a -display: it runs on the private server.
record() {
    echo "No usable X display${display:+ ($display cannot be opened)}: running Vorlin for" \
        "$((record_seconds + 3)) s or so in a private Xvfb and recording it."
    local kept=()
    while [ $# -gt 0 ]; do
        if [ "$1" = -display ] && [ $# -ge 2 ]; then
            shift 2
            continue
        fi
        kept+=("$1")
        shift
    done
    record_pictures "$out_dir" "$record_seconds" "$gif_frames" "$build_dir/vorlin" ${kept[@]+"${kept[@]}"}
    echo "Open them with any image viewer or web browser."
    exit 0
}

usable=$(display_usable)
if [ "$usable" = no ]; then
    ensure_packages "${build_needs[@]}" "${recording_needs[@]}" || exit 1
    build
    record "$@"
fi
ensure_packages "${build_needs[@]}" || exit 1
build
if [ "$usable" = yes ]; then
    exec "$build_dir/vorlin" "$@"
fi

# No xdpyinfo here to try the display: the program tries it itself, and only a failure to
# open it leads to the recording.
status=0
"$build_dir/vorlin" "$@" 2>"$build_dir/run.stderr" || status=$?
if [ "$status" -eq 1 ] && grep -q 'failed to open display' "$build_dir/run.stderr"; then
    ensure_packages "${recording_needs[@]}" || exit 1
    record "$@"
fi
cat "$build_dir/run.stderr" >&2
exit "$status"

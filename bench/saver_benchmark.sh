#!/usr/bin/env bash
# What the screensaver costs, full screen at 1280x1024 in its own Xvfb with Mesa's software
# renderer: processor time (all threads, from /proc/PID/stat) and frames presented per second
# (glXSwapBuffers calls, counted by bench/swap_counter.cpp preloaded), for the saver at the
# default delay, the GLUT program full screen in the same run, and the saver at other delays.
# A benchmark, not a test: it prints a table and checks nothing.
#
# Each row is one function that runs one program and prints one table line, most simply with
# measure_row; to add a row (another front end), write a function and add it to the rows list
# at the end. A program that does not call the system's glXSwapBuffers through the dynamic
# linker (Wine may look it up itself) shows 0 frames here and needs a count of its own.
#
# The Windows screensaver's row runs bench/wine_saver_cpu.sh on the Windows build, when there is
# one (VORLIN_WINDOWS_BUILD, default build-windows beside BUILD_DIR): Wine looks up the system's
# GL itself, so that row has processor time only.
#
# Usage: saver_benchmark.sh [BUILD_DIR [SECONDS [WARM_UP_SECONDS]]]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
warm_up=${3:-5}

saver=$build/xscreensaver/vorlin
program=$build/vorlin
counter=$build/bench/libvorlin_swap_counter.so
for file in "$saver" "$program" "$counter"; do
    [ -e "$file" ] || fail "$file is missing: build $build first"
done
ticks_per_second=$(getconf CLK_TCK)

xserver_start 1280x1024x24

# The frames the preloaded counter has seen so far.
swaps() {
    od -An -t u8 "$1" 2>/dev/null | tr -d ' ' || echo 0
}

# Runs COMMAND... with the frame counter preloaded, lets it warm up, measures it over the
# run's seconds, ends it and prints the table line "| LABEL | frames/s | % of a core |".
# Usage: measure_row LABEL COMMAND...
measure_row() {
    local label=$1
    shift
    local count_file="$WORK/swaps.$RANDOM"
    : >"$count_file"
    VORLIN_SWAP_COUNT_FILE=$count_file LD_PRELOAD=$counter "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
    local pid=$!
    track_pid "$pid"
    sleep "$warm_up"
    kill -0 "$pid" 2>/dev/null || fail "$label: the program ended during the warm-up: $(head -n 3 "$WORK/stderr")"
    local ticks0 swaps0 time0 ticks1 swaps1 time1
    ticks0=$(cpu_ticks "$pid") swaps0=$(swaps "$count_file") time0=$(date +%s.%N)
    sleep "$seconds"
    ticks1=$(cpu_ticks "$pid") swaps1=$(swaps "$count_file") time1=$(date +%s.%N)
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    awk -v label="$label" -v ticks=$((ticks1 - ticks0)) -v frames=$((swaps1 - swaps0)) \
        -v start="$time0" -v end="$time1" -v hz="$ticks_per_second" 'BEGIN {
        elapsed = end - start
        printf "| %s | %.1f | %.0f%% |\n", label, frames / elapsed, 100 * ticks / hz / elapsed }'
}

# --- the rows

row_saver_default_delay() {
    measure_row "saver, \`--root\`, default delay (30000 µs)" "$saver" --root
}

row_glut_program() {
    measure_row "GLUT program, \`-geometry 1280x1024+0+0\`" "$program" -geometry 1280x1024+0+0
}

# The saver at another delay, in microseconds.
row_saver_delay() {
    measure_row "saver, \`--root --delay $1\`" "$saver" --root --delay "$1"
}

# vorlin.scr /s under Wine, in an Xvfb and a Wine prefix of its own, measured over the same span.
row_windows_saver() {
    local windows_build=${VORLIN_WINDOWS_BUILD:-$build/../build-windows}
    local label="vorlin.scr \`/s\` under Wine, default delay (30000 µs)"
    if [ ! -f "$windows_build/vorlin.scr" ]; then
        echo "| $label | not measured: no $windows_build/vorlin.scr (tools/build-windows.sh) | |"
        return
    fi
    local line
    line=$(VORLIN_BENCH_SETTLE=$warm_up VORLIN_BENCH_SECONDS=$seconds \
        bash "$here/wine_saver_cpu.sh" "$windows_build" 2>"$WORK/wine.stderr") ||
        fail "$label: $(tail -n 3 "$WORK/wine.stderr")"
    echo "| $label | not counted | ${line##*: } |"
}

rows=(
    row_saver_default_delay
    row_glut_program
    row_windows_saver
    "row_saver_delay 0"
    "row_saver_delay 10000"
    "row_saver_delay 16667"
    "row_saver_delay 50000"
    "row_saver_delay 100000"
)

renderer="renderer not reported (glxinfo, of mesa-utils, is missing)"
if command -v glxinfo >/dev/null 2>&1; then
    renderer=$(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')
fi
echo "Full screen 1280x1024, Xvfb, $renderer; each row over $seconds s after $warm_up s;" \
    "$(date +%F), load $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
echo
echo "| what | frames per second | processor time |"
echo "|---|---|---|"
for row in "${rows[@]}"; do
    # shellcheck disable=SC2086 # a function name and its arguments
    $row
done

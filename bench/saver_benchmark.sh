#!/usr/bin/env bash
# What the screensaver costs, full screen in its own Xvfb with Mesa's software renderer, at
# 1280x1024 and at 3840x2160: processor time (all threads, from /proc/PID/stat) and frames
# presented per second (glXSwapBuffers calls, counted by bench/swap_counter.cpp preloaded). The
# floor under every figure is bench/clear_and_swap.cpp, which only clears and swaps at the
# saver's pace: a row at the default delay shows its time against the floor with the same
# rasteriser threads. The saver at its own choice of Mesa's rasteriser threads (LP_NUM_THREADS
# unset, src/saver_rules/rasteriser_threads.h) and at the driver's own count (LP_NUM_THREADS set
# empty), the GLUT program full screen in the same run, and the saver at other delays.
# A benchmark, not a test: it prints a table and checks nothing.
#
# Every row is measured after a warm-up past the ribbon's 30 s of history, when the ribbon is
# whole (the floor, which draws none, after 5 s). Each row is one function that runs one program
# and prints one table line, most simply with measure_row; to add a row (another front end),
# write a function and add it to a list of rows at the end. A program that does not call the
# system's glXSwapBuffers through the dynamic linker (Wine may look it up itself) shows 0 frames
# here and needs a count of its own.
#
# The Windows screensaver's row runs bench/wine_saver_cpu.sh on the Windows build, when there is
# one (VORLIN_WINDOWS_BUILD, default build-windows beside BUILD_DIR): Wine looks up the system's
# GL itself, so that row has processor time only.
#
# Usage: saver_benchmark.sh [BUILD_DIR [SECONDS [WARM_UP_SECONDS]]]   (defaults: build 20 35)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
source "$here/../lib/benchmark_row.sh"
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
warm_up=${3:-35}
floor_warm_up=5

saver=$build/xscreensaver/vorlin
program=$build/vorlin
floor=$build/bench/vorlin_clear_and_swap
SWAP_COUNTER=$build/bench/libvorlin_swap_counter.so
for file in "$saver" "$program" "$floor" "$SWAP_COUNTER"; do
    [ -e "$file" ] || fail "$file is missing: build $build first"
done
ticks_per_second=$(getconf CLK_TCK)

# The floors measured so far, by the threads they ran with: "chosen" or "driver".
declare -A floors=()

# Runs COMMAND... with the frame counter preloaded, lets it warm up, measures it over the
# run's seconds, ends it and prints the table line "| LABEL | frames/s | % of a core | against
# the floor |". FLOOR names the floor to read it against ("" for none). The row of that floor is
# the one run by row_floor, which sets row_is_floor (and its shorter row_warm_up); a row that
# runs before its floor is read against none. The environment's LP_NUM_THREADS, when set, goes
# to the program.
# Usage: measure_row LABEL FLOOR COMMAND...
measure_row() {
    local label=$1 floor_key=$2
    shift 2
    row_start "$label" "${row_warm_up:-$warm_up}" "$@"
    row_measure "$seconds" cpu_ticks "$ROW_PID"
    row_stop
    local cpu
    cpu=$(awk -v ticks="$ROW_TICKS" -v start="$ROW_START" -v end="$ROW_END" -v hz="$ticks_per_second" \
        'BEGIN { printf "%.1f", 100 * ticks / hz / (end - start) }')
    local against=""
    if [ -n "${row_is_floor:-}" ]; then
        floors[$floor_key]=$cpu
        against="the floor"
    elif [ -n "$floor_key" ] && [ -n "${floors[$floor_key]:-}" ]; then
        against=$(awk -v cpu="$cpu" -v floor="${floors[$floor_key]}" 'BEGIN { printf "%.2fx", cpu / floor }')
    elif [ -n "$floor_key" ]; then
        against="no floor measured before it"
    fi
    awk -v label="$label" -v frames="$ROW_FRAMES" -v start="$ROW_START" -v end="$ROW_END" \
        -v cpu="$cpu" -v against="$against" 'BEGIN {
        printf "| %s | %.1f | %.0f%% | %s |\n", label, frames / (end - start), cpu, against }'
}

# --- the rows; SIZE is the screen's, in the labels

# The floor, with the threads the saver would choose, or with the driver's own ("driver").
row_floor() {
    local row_warm_up=$floor_warm_up row_is_floor=1
    if [ "${1:-}" = driver ]; then
        LP_NUM_THREADS='' measure_row "floor, $size: clear and swap, default delay, the driver's threads" "driver:$size" "$floor"
    else
        measure_row "floor, $size: clear and swap, default delay, threads as the saver chooses" "chosen:$size" "$floor"
    fi
}

row_saver_default_delay() {
    measure_row "saver, $size, \`--root\`, default delay (30000 µs), its own threads" "chosen:$size" "$saver" --root
}

row_saver_driver_threads() {
    LP_NUM_THREADS='' measure_row "saver, $size, \`--root\`, default delay, the driver's threads (\`LP_NUM_THREADS=\`)" \
        "driver:$size" "$saver" --root
}

# The saver with the given number of rasteriser threads.
row_saver_threads() {
    LP_NUM_THREADS=$1 measure_row "saver, $size, \`--root\`, default delay, \`LP_NUM_THREADS=$1\`" "" "$saver" --root
}

row_glut_program() {
    measure_row "GLUT program, \`-geometry ${size}+0+0\`" "" "$program" -geometry "${size}+0+0"
}

# The saver at another delay, in microseconds.
row_saver_delay() {
    measure_row "saver, $size, \`--root --delay $1\`" "" "$saver" --root --delay "$1"
}

# vorlin.scr /s under Wine, in an Xvfb and a Wine prefix of its own, measured over the same span.
row_windows_saver() {
    local windows_build=${VORLIN_WINDOWS_BUILD:-$build/../build-windows}
    local label="vorlin.scr \`/s\` under Wine, 1280x1024, default delay (30000 µs)"
    if [ ! -f "$windows_build/vorlin.scr" ]; then
        echo "| $label | not measured: no $windows_build/vorlin.scr (tools/build-windows.sh) | | |"
        return
    fi
    local line
    line=$(VORLIN_BENCH_SETTLE=$warm_up VORLIN_BENCH_SECONDS=$seconds \
        bash "$here/wine_saver_cpu.sh" "$windows_build" 2>"$WORK/wine.stderr") ||
        fail "$label: $(tail -n 3 "$WORK/wine.stderr")"
    echo "| $label | not counted | ${line##*: } | |"
}

# The rows of each size, read through the name rows_SIZE below.
# shellcheck disable=SC2034
rows_1280x1024=(
    row_floor
    "row_floor driver"
    row_saver_default_delay
    row_saver_driver_threads
    row_glut_program
    row_windows_saver
    "row_saver_delay 0"
    "row_saver_delay 10000"
    "row_saver_delay 16667"
    "row_saver_delay 50000"
    "row_saver_delay 100000"
)
# shellcheck disable=SC2034
rows_3840x2160=(
    row_floor
    "row_floor driver"
    row_saver_default_delay
    row_saver_driver_threads
    "row_saver_threads 1"
    "row_saver_threads 4"
)

renderer="renderer not reported (glxinfo, of mesa-utils, is missing)"
echo "Xvfb, Mesa's software renderer; each row over $seconds s after $warm_up s (the floor after" \
    "$floor_warm_up s); $(date +%F), load at the start $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
echo
echo "| what | frames per second | processor time, of one core | against the floor |"
echo "|---|---|---|---|"
for size in 1280x1024 3840x2160; do
    xserver_start "${size}x24"
    if [ "$size" = 1280x1024 ] && command -v glxinfo >/dev/null 2>&1; then
        renderer=$(glxinfo -B 2>/dev/null | sed -n 's/^ *OpenGL renderer string: //p')
    fi
    declare -n rows="rows_$size"
    for row in "${rows[@]}"; do
        # shellcheck disable=SC2086 # a function name and its arguments
        $row
    done
    unset -n rows
    kill "$XSERVER_PID"
    wait "$XSERVER_PID" 2>/dev/null
done
echo
echo "Renderer: $renderer; load at the end $(cut -d ' ' -f 1-3 /proc/loadavg)"

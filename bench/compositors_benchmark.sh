#!/usr/bin/env bash
# What vorlin-wayland and the compositor cost, role by role, under one of the compositors Debian
# ships, headless as the tests run them (lib/compositors.sh): for each role the compositor offers,
# the frames the program presented per second per output (eglSwapBuffers calls, counted by
# bench/swap_counter.cpp preloaded), the program's processor time and the compositor's own
# process's (from /proc/PID/stat; weston's shell and KWin's and mutter's session buses not
# included), over SECONDS after WARM_UP seconds (past the 30 s the ribbon takes to grow to its
# whole length). A benchmark, not a test: it prints a table and checks nothing.
#
# Usage: compositors_benchmark.sh COMPOSITOR [BUILD_DIR [SECONDS [WARM_UP_SECONDS [WIDTHxHEIGHT]]]]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/compositors.sh"
source "$here/../lib/benchmark_row.sh"
compositor=${1:?usage: compositors_benchmark.sh COMPOSITOR [BUILD_DIR [SECONDS [WARM_UP [SIZE]]]]}
build=$(cd "${2:-build}" && pwd)
seconds=${3:-10}
warm_up=${4:-35}
size=${5:-1280x720}

program=$build/vorlin-wayland
SWAP_COUNTER=$build/bench/libvorlin_swap_counter.so
for file in "$program" "$SWAP_COUNTER"; do
    [ -e "$file" ] || fail "$file is missing: build $build first"
done
ticks_per_second=$(getconf CLK_TCK)

compositor_start "$compositor" "$size"
case $compositor in
sway | kwin) roles=(window --fullscreen --background --overlay) ;;
*) roles=(window --fullscreen) ;;
esac

# Processor time so far of the program and its processes, in clock ticks.
program_ticks() {
    local pid total=0
    for pid in "$ROW_PID" $(descendant_processes "$ROW_PID"); do
        total=$((total + $(cpu_ticks "$pid" || echo 0)))
    done
    echo "$total"
}

echo "$compositor, outputs ${COMPOSITOR_WIDTH}x$COMPOSITOR_HEIGHT, Mesa's llvmpipe; each row over $seconds s after $warm_up s;" \
    "$(date -u '+%F %H:%M UTC'), load $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
echo
echo "| compositor | role | outputs drawn | frames per second, each output | program's processor time | compositor's processor time |"
echo "|---|---|---|---|---|---|"
for role in "${roles[@]}"; do
    arguments=()
    [ "$role" = window ] || arguments=("$role")
    outputs=1
    case $role in --background | --overlay) outputs=${#COMPOSITOR_OUTPUTS[@]} ;; esac
    row_start "$compositor $role" "$warm_up" "$program" ${arguments[@]+"${arguments[@]}"}
    before=$(cpu_ticks "$COMPOSITOR_PID")
    row_measure "$seconds" program_ticks
    after=$(cpu_ticks "$COMPOSITOR_PID")
    row_stop
    awk -v compositor="$compositor" -v role="$role" -v outputs="$outputs" -v ticks="$ROW_TICKS" \
        -v frames="$ROW_FRAMES" -v compositor_ticks="$((after - before))" -v start="$ROW_START" -v end="$ROW_END" \
        -v hz="$ticks_per_second" 'BEGIN {
        elapsed = end - start
        printf "| %s | %s | %d | %.1f | %.0f%% | %.0f%% |\n", compositor, role, outputs, frames / outputs / elapsed,
            100 * ticks / hz / elapsed, 100 * compositor_ticks / hz / elapsed }'
done

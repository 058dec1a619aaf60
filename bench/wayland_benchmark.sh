#!/usr/bin/env bash
# What the Wayland front end costs against the XScreenSaver saver, in the same run, on 1280x1024
# outputs with Mesa's software renderer: the X saver full screen in its own Xvfb, and
# vorlin-wayland in each role under a headless sway of its own (pixman), on one output and then
# on two. For each: frames presented per second on each output (glXSwapBuffers and
# eglSwapBuffers calls, counted by bench/swap_counter.cpp preloaded, divided by the outputs),
# processor time of all the program's processes and threads beside that of the display server
# over the same span (sway's compositing, or Xvfb), both from /proc/PID/stat, and the program's
# memory at the end: resident (VmRSS) and its proportional share (Pss, shared pages divided among
# the processes that map them). A benchmark, not a test: it prints a table and checks nothing,
# and the test command does not run it.
#
# Each row is one function that runs one program and prints one table line with measure_row; to
# add a row, write a function and add it to the rows list at the end.
#
# Usage: wayland_benchmark.sh [BUILD_DIR [SECONDS [WARM_UP_SECONDS]]]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
source "$here/../lib/sway.sh"
source "$here/../lib/benchmark_row.sh"
build=$(cd "${1:-build}" && pwd)
seconds=${2:-20}
warm_up=${3:-35}  # past the 30 s the ribbon takes to grow to its whole length

saver=$build/xscreensaver/vorlin
wayland_program=$build/vorlin-wayland
SWAP_COUNTER=$build/bench/libvorlin_swap_counter.so
for file in "$saver" "$wayland_program" "$SWAP_COUNTER"; do
    [ -e "$file" ] || fail "$file is missing: build $build first"
done
ticks_per_second=$(getconf CLK_TCK)

# The X saver's display, and the Wayland one: each only its program's.
xserver_start 1280x1024x24
x_display=$DISPLAY
unset DISPLAY
sway_start 1 "output HEADLESS-1 resolution 1280x1024"

# A process and its descendants, one pid a line.
process_tree() {
    echo "$1"
    descendant_processes "$1"
}

# Processor time of a process and its descendants so far, in clock ticks. A process that has
# ended since its pid was listed counts nothing.
tree_ticks() {
    local pid total=0
    for pid in "$@"; do
        total=$((total + $(cpu_ticks "$pid" || echo 0)))
    done
    echo "$total"
}

# Resident memory of the processes, in KiB.
tree_resident() {
    local pid total=0
    for pid in "$@"; do
        total=$((total + $(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)))
    done
    echo "$total"
}

# Proportional memory of the processes (Pss), in KiB.
tree_proportional() {
    local pid total=0
    for pid in "$@"; do
        total=$((total + $(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)))
    done
    echo "$total"
}

# The display server of the rows that follow, whose processor time is measured beside the
# program's, and the number of outputs the program draws.
SERVER_PID=""
OUTPUTS=1

# Runs COMMAND... with the frame counter preloaded, lets it warm up, measures it over the run's
# seconds, ends it and prints "| LABEL | outputs | frames/s each | % of a core | server's % |
# processes | RSS KiB | PSS KiB |".
# Usage: measure_row LABEL COMMAND...
measure_row() {
    local label=$1
    shift
    row_start "$label" "$warm_up" "$@"
    local processes resident proportional server0 server1
    mapfile -t processes < <(process_tree "$ROW_PID")
    server0=$(cpu_ticks "$SERVER_PID")
    row_measure "$seconds" tree_ticks "${processes[@]}"
    server1=$(cpu_ticks "$SERVER_PID")
    resident=$(tree_resident "${processes[@]}")
    proportional=$(tree_proportional "${processes[@]}")
    row_stop
    awk -v label="$label" -v ticks="$ROW_TICKS" -v frames="$ROW_FRAMES" -v outputs="$OUTPUTS" \
        -v server=$((server1 - server0)) -v start="$ROW_START" -v end="$ROW_END" -v hz="$ticks_per_second" \
        -v count="${#processes[@]}" -v resident="$resident" -v proportional="$proportional" 'BEGIN {
        elapsed = end - start
        printf "| %s | %d | %.1f | %.1f%% | %.1f%% | %d | %d | %d |\n", label, outputs,
            frames / elapsed / outputs, 100 * ticks / hz / elapsed, 100 * server / hz / elapsed, count,
            resident, proportional }'
}

# --- the rows

row_x_saver() {
    SERVER_PID=$XSERVER_PID DISPLAY=$x_display measure_row "XScreenSaver saver, \`--root\`, Xvfb, default delay (30000 µs)" "$saver" --root
}

row_wayland() {
    SERVER_PID=$SWAY_PID measure_row "\`vorlin-wayland $*\`, sway" "$wayland_program" "$@"
}

# Then the same sway with two outputs: what a second output costs.
two_outputs() {
    sway_stop
    sway_start 2 "output HEADLESS-1 resolution 1280x1024" "output HEADLESS-2 resolution 1280x1024"
    OUTPUTS=2
}

rows=(
    row_x_saver
    "row_wayland --background"
    "row_wayland --overlay"
    "row_wayland --fullscreen"
    "row_wayland --background --delay 16667"
    "row_wayland --background --delay 0"
    two_outputs
    "row_wayland --background"
    "row_wayland --overlay"
)

echo "1280x1024 outputs, Mesa's software renderer (llvmpipe), sway 1.7 headless with pixman;" \
    "each row over $seconds s after $warm_up s; $(date +%F), load $(cut -d ' ' -f 1-3 /proc/loadavg), $(nproc) cores"
echo
echo "| what | outputs | frames per second on each | processor time | the display server's | processes | RSS KiB | PSS KiB |"
echo "|---|---|---|---|---|---|---|---|"
for row in "${rows[@]}"; do
    # shellcheck disable=SC2086 # a function name and its arguments
    $row
done
echo
echo "load after the rows: $(cut -d ' ' -f 1-3 /proc/loadavg)"

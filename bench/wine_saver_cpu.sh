#!/usr/bin/env bash
# CPU use of the Windows screensaver full screen under Wine: vorlin.scr /s in its own Xvfb at
# 1280x1024 and its own Wine prefix, at its default frame delay. The CPU time of every process of
# that prefix (the saver, with its rasterizer threads, and what Wine runs for it: wineserver,
# explorer, services and the rest) is read from /proc over a span of seconds after the ribbon has
# grown for a while. Prints one line:
#   vorlin.scr /s under Wine, 1280x1024, delay 30000 us: N% of a core
# and, on stderr, how that splits between the saver's own process and the rest.
# Usage: wine_saver_cpu.sh BUILD_WINDOWS_DIR
#   VORLIN_BENCH_SETTLE (10) seconds before measuring, VORLIN_BENCH_SECONDS (20) measured.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
source "$here/../lib/wine_prefix.sh"
build=${1:?usage: wine_saver_cpu.sh BUILD_WINDOWS_DIR}
scr=$(cd "$build" && pwd)/vorlin.scr
settle=${VORLIN_BENCH_SETTLE:-10}
seconds=${VORLIN_BENCH_SECONDS:-20}
delay=30000  # the saver's default frame delay, in microseconds
[ -f "$scr" ] || fail "no vorlin.scr in $build (tools/build-windows.sh builds it)"

xserver_start 1280x1024x24
wine_prefix_start
program_start wine "$scr" /s
window_wait
[ "$(window_size "$WINDOW")" = 1280x1024 ] || fail "the saver's window is $(window_size "$WINDOW")"
saver_pid=$PROGRAM_PID
sleep "$settle"

# The processes whose environment holds this prefix.
prefix_pids() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
}

# "PID TICKS" for each process given that still runs, with its cpu_ticks.
ticks() {
    local pid used
    for pid in "$@"; do
        used=$(cpu_ticks "$pid") && echo "$pid $used"
    done
}

# Looked for before and after, so a process that starts meanwhile counts too (from 0); the
# readings themselves take a moment only.
mapfile -t pids < <(prefix_pids)
start=$(date +%s%N)
ticks "${pids[@]}" >"$WORK/before"
sleep "$seconds"
mapfile -t pids < <(prefix_pids)
ticks "${pids[@]}" >"$WORK/after"
end=$(date +%s%N)
program_running || fail "the saver ended during the measurement"

ticks_per_second=$(getconf CLK_TCK)
# Per process, the ticks since the first reading (a process started since counts from 0).
awk -v saver="$saver_pid" -v hz="$ticks_per_second" -v ns=$((end - start)) -v delay="$delay" '
    NR == FNR { before[$1] = $2; next }
    {
        used = $2 - ($1 in before ? before[$1] : 0)
        total += used; processes++
        if ($1 == saver) own = used
    }
    END {
        wall = ns / 1e9
        printf "vorlin.scr /s under Wine, 1280x1024, delay %d us: %.0f%% of a core\n",
            delay, 100 * total / hz / wall
        printf "over %.1f s: the saver process %.0f%%, the other %d processes of its prefix %.0f%%\n",
            wall, 100 * own / hz / wall, processes - 1, 100 * (total - own) / hz / wall > "/dev/stderr"
    }' "$WORK/before" "$WORK/after"

#!/usr/bin/env bash
# CPU use of the Windows screensaver full screen under Wine: vorlin.scr /s in its own Xvfb and
# its own Wine prefix, on one monitor of 1280x1024 or on two side by side (RandR monitors of one
# Xvfb screen, each with its own window and ribbon), at its default frame delay. The CPU time of
# every process of that prefix (the saver, with its rasterizer threads, and what Wine runs for
# it: wineserver, explorer, services and the rest) is read from /proc over a span of seconds
# after the ribbons are whole: a ribbon keeps 30 s of its path, and grows, with the cost of its
# frames, until then. Prints one line:
#   vorlin.scr /s under Wine, 1280x1024, delay 30000 us: N% of a core
#   vorlin.scr /s under Wine, two monitors of 1280x1024, delay 30000 us: N% of a core
# and, on stderr, how that splits between the saver's own process and the rest. The prefix ends
# with all its processes (lib/wine_prefix.sh).
# Usage: wine_saver_cpu.sh BUILD_WINDOWS_DIR
#   VORLIN_BENCH_SETTLE (35) seconds before measuring, VORLIN_BENCH_SECONDS (20) measured,
#   VORLIN_BENCH_MONITORS (1) monitors, 1 or 2.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
source "$here/../lib/wine_prefix.sh"
build=${1:?usage: wine_saver_cpu.sh BUILD_WINDOWS_DIR}
scr=$(cd "$build" && pwd)/vorlin.scr
settle=${VORLIN_BENCH_SETTLE:-35}
seconds=${VORLIN_BENCH_SECONDS:-20}
monitors=${VORLIN_BENCH_MONITORS:-1}
delay=30000  # the saver's default frame delay, in microseconds
[ -f "$scr" ] || fail "no vorlin.scr in $build (tools/build-windows.sh builds it)"

case $monitors in
1)
    xserver_start 1280x1024x24
    wine_prefix_start
    screen="1280x1024"
    ;;
2)
    xserver_start 2560x1024x24
    set_monitors 1280x1024+0+0 1280x1024+1280+0
    wine_prefix_start
    wine_prefix_use_randr_monitors
    screen="two monitors of 1280x1024"
    ;;
*)
    fail "VORLIN_BENCH_MONITORS is $monitors, not 1 or 2"
    ;;
esac
program_start wine "$scr" /s
window_wait
sleep 1
sizes=$(for window in $(xdotool search --onlyvisible --name '^Vorlin$'); do window_size "$window"; done | sort | tr '\n' ' ')
[ "$sizes" = "$(printf '1280x1024 %.0s' $(seq "$monitors"))" ] ||
    fail "the saver's windows are $sizes, not $monitors of 1280x1024"
saver_pid=$PROGRAM_PID
sleep "$settle"

# "PID TICKS" for each process given that still runs, with its cpu_ticks.
ticks() {
    local pid used
    for pid in "$@"; do
        used=$(cpu_ticks "$pid") && echo "$pid $used"
    done
}

# Looked for before and after, so a process that starts meanwhile counts too (from 0); the
# readings themselves take a moment only.
mapfile -t pids < <(wine_prefix_processes)
start=$(date +%s%N)
ticks "${pids[@]}" >"$WORK/before"
sleep "$seconds"
mapfile -t pids < <(wine_prefix_processes)
ticks "${pids[@]}" >"$WORK/after"
end=$(date +%s%N)
program_running || fail "the saver ended during the measurement"

ticks_per_second=$(getconf CLK_TCK)
# Per process, the ticks since the first reading (a process started since counts from 0).
awk -v saver="$saver_pid" -v hz="$ticks_per_second" -v ns=$((end - start)) -v delay="$delay" \
    -v screen="$screen" '
    NR == FNR { before[$1] = $2; next }
    {
        used = $2 - ($1 in before ? before[$1] : 0)
        total += used; processes++
        if ($1 == saver) own = used
    }
    END {
        wall = ns / 1e9
        printf "vorlin.scr /s under Wine, %s, delay %d us: %.0f%% of a core\n",
            screen, delay, 100 * total / hz / wall
        printf "over %.1f s: the saver process %.0f%%, the other %d processes of its prefix %.0f%%\n",
            wall, 100 * own / hz / wall, processes - 1, 100 * (total - own) / hz / wall > "/dev/stderr"
    }' "$WORK/before" "$WORK/after"

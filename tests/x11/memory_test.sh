#!/usr/bin/env bash
# Peak memory of the real program stays flat: compared after one minute and after five.
# Usage: memory_test.sh VORLIN_BINARY [FIRST_SECONDS LAST_SECONDS]
source "$(dirname "$0")/xserver.sh"
vorlin=$1
first=${2:-60}
last=${3:-300}

xserver_start
# With Mesa's rasterizer threads (32 of them here) the peak of the whole process rises once, by
# 0.5 to 1 MiB, at a moment that depends on the machine's load: 560, 580 and 1032 KiB were seen
# while other tests ran beside this one. Rasterizing on the program's own thread, the peak has
# been flat to the KiB from 30 s on, so what is measured is the program.
program_start env LP_NUM_THREADS=0 "$vorlin"
window_wait

# Peak resident set size in KiB, as the kernel counts it for the process.
peak_kib() {
    awk '/^VmHWM:/ {print $2}' "/proc/$PROGRAM_PID/status"
}

sleep "$first"
program_running || fail "the program ended during the first $first s"
early=$(peak_kib)
sleep $((last - first))
program_running || fail "the program ended before $last s"
late=$(peak_kib)
echo "peak resident memory: $early KiB after $first s, $late KiB after $last s"

# Nothing grows with time: the program's state is static. A leak of 4 bytes a frame, at the
# 500 frames a second that one rasterizer thread draws here, would exceed 512 KiB within the
# four minutes.
growth=$((late - early))
[ "$growth" -le 512 ] || fail "peak memory grew by $growth KiB between $first s and $last s"
pass "peak memory flat within 512 KiB ($growth KiB)"

quit_with_key "$WINDOW" q 5

#!/usr/bin/env bash
# Peak memory of the real program stays flat: compared after one minute and after five.
# Usage: memory_test.sh VORLIN_BINARY [FIRST_SECONDS LAST_SECONDS]
source "$(dirname "$0")/xserver.sh"
vorlin=$1
first=${2:-60}
last=${3:-300}

xserver_start
program_start "$vorlin"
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

# Nothing grows with time. The program's own state is static, but the peak of the whole process,
# graphics library included, has been seen to rise once by 560 KiB while other tests ran beside
# it, so allow 1 MiB. A leak of 8 bytes a frame, at the usual 700 frames a second, would
# exceed that within the four minutes.
growth=$((late - early))
[ "$growth" -le 1024 ] || fail "peak memory grew by $growth KiB between $first s and $last s"
pass "peak memory flat within 1024 KiB ($growth KiB)"

quit_with_key "$WINDOW" q 5

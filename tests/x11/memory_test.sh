#!/usr/bin/env bash
# The real program's resident memory does not grow: read every half minute from one minute after
# the start to five.
# Usage: memory_test.sh VORLIN_BINARY [FIRST_SECONDS LAST_SECONDS [INTERVAL_SECONDS]]
source "$(dirname "$0")/../../lib/xserver.sh"
vorlin=$1
first=${2:-60}
last=${3:-300}
interval=${4:-30}

xserver_start
program_start "$vorlin"
window_wait

# Resident memory in KiB, counted page by page over the process's mappings. The figures of
# /proc/PID/status (VmRSS, and the peak VmHWM) are kept per thread and summed lazily: with the
# graphics library's threads they swung by 0.5 MiB from one reading to the next, and twice made
# a flat program look 1 MiB larger after five minutes than after one.
resident_kib() {
    awk '/^Rss:/ {print $2}' "/proc/$PROGRAM_PID/smaps_rollup"
}

sleep "$first"
program_running || fail "the program ended during the first $first s"
early=$(resident_kib)
previous=$early
readings="$early"
rises=0
intervals=0
for ((seconds = first + interval; seconds <= last; seconds += interval)); do
    sleep "$interval"
    program_running || fail "the program ended before $seconds s"
    resident=$(resident_kib)
    readings="$readings $resident"
    intervals=$((intervals + 1))
    [ "$resident" -gt "$previous" ] && rises=$((rises + 1))
    previous=$resident
done
growth=$((previous - early))
echo "resident memory every $interval s from $first s to $last s: $readings KiB"

# The program's state is static: nothing grows with time. A leak raises the reading again and
# again (1 byte a frame, at the 500 or more frames a second drawn here, is 15 KiB of new pages a
# half minute) and, at 8 bytes a frame, passes 1 MiB within the four minutes. Two rises are
# allowed for the graphics library settling in; seen so far: none.
[ "$rises" -le 2 ] ||
    fail "resident memory rose in $rises of $intervals readings ($readings KiB): it keeps growing"
[ "$growth" -le 1024 ] || fail "resident memory grew by $growth KiB between $first s and $last s"
pass "resident memory rose in $rises of $intervals readings, by $growth KiB in all"

quit_with_key "$WINDOW" q 5

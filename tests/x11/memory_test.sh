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
readings="$(resident_kib)"
for ((seconds = first + interval; seconds <= last; seconds += interval)); do
    sleep "$interval"
    program_running || fail "the program ended before $seconds s"
    readings="$readings $(resident_kib)"
done
echo "resident memory every $interval s from $first s to $last s: $readings KiB"

# The program's state is static: nothing grows with time. A leak never gives pages back, so it
# raises the floor of the readings again and again (1 byte a frame, at the 300 to 500 or more
# frames a second drawn here, is 9 to 15 KiB of new pages a half minute) and, at 8 bytes a frame,
# passes 1 MiB within the four minutes. The graphics library, on the other hand, takes a block
# of 1 MiB now and then under load and gives it back (seen: 85932 86960 85932 KiB), so a single
# reading decides nothing: the readings are taken in three stretches of equal length, and each
# stretch counts by its lowest reading, its floor. The test fails when the floor rises in both
# steps, or by more than 1 MiB from the first stretch to the last.
read -r -a values <<<"$readings"
stretch=$((${#values[@]} / 3))
[ "$stretch" -ge 1 ] || fail "too few readings for three stretches: $readings"
floors=()
for part in 0 1 2; do
    floor=${values[part * stretch]}
    for ((i = part * stretch; i < (part + 1) * stretch; i++)); do
        [ "${values[i]}" -lt "$floor" ] && floor=${values[i]}
    done
    floors+=("$floor")
done
growth=$((floors[2] - floors[0]))
if [ "${floors[1]}" -gt "${floors[0]}" ] && [ "${floors[2]}" -gt "${floors[1]}" ]; then
    fail "the floor of resident memory rose in both steps (${floors[*]} KiB of $readings): it keeps growing"
fi
[ "$growth" -le 1024 ] || fail "the floor of resident memory grew by $growth KiB (${floors[*]} KiB of $readings)"
pass "the floors of resident memory in three stretches: ${floors[*]} KiB, $growth KiB of growth in all"

quit_with_key "$WINDOW" q 5

#!/bin/bash
# The battery watch against UPower's stand-in on a private bus: the first answer, each change of
# OnBattery as it comes, UPower leaving the bus (not on battery) and coming back on battery.
# Usage: battery_watch_test.sh PROBE
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/upower_mock.sh
source "$(dirname "$0")/../../lib/upower_mock.sh"

probe=$1
upower_bus_start
upower_mock_start true

program_start "$probe"
last_line_is() {
    [ "$(tail -n 1 "$WORK/stdout")" = "$1" ]
}
wait_until 10 last_line_is "on battery" || fail "the watch did not say 'on battery' at the start: $(cat "$WORK/stdout")"
grep -qx connected "$WORK/stdout" || fail "the watch did not connect to the private bus"
pass "at the start: on battery, as UPower says"

upower_set_on_battery false
wait_until 10 last_line_is "not on battery" || fail "the change to mains was not seen: $(cat "$WORK/stdout")"
upower_set_on_battery true
wait_until 10 last_line_is "on battery" || fail "the change to battery was not seen: $(cat "$WORK/stdout")"
pass "each change of OnBattery is seen as it comes"

upower_mock_stop
wait_until 10 last_line_is "not on battery" || fail "UPower left the bus, and the watch still says on battery"
upower_mock_start true
wait_until 10 last_line_is "on battery" || fail "UPower came back on battery, and the watch did not ask it"
pass "UPower gone: not on battery; back: asked again"

program_running || fail "the probe ended by itself"
kill -TERM "$PROGRAM_PID"
program_wait_exit 5 || fail "SIGTERM did not end the probe"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the probe ended with $PROGRAM_STATUS"
# No bus at all: silently not on battery.
DBUS_SYSTEM_BUS_ADDRESS=unix:path=$WORK/none timeout 5 "$probe" >"$WORK/nobus.out" 2>"$WORK/nobus.err" &
nobus=$!
track_pid "$nobus"
wait_until 5 grep -qx "not on battery" "$WORK/nobus.out" || fail "without a bus the probe said: $(cat "$WORK/nobus.out")"
[ ! -s "$WORK/nobus.err" ] || fail "without a bus the probe wrote: $(head -n 3 "$WORK/nobus.err")"
kill -TERM "$nobus"
pass "no bus: not on battery, silently"

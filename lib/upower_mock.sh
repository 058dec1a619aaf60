# shellcheck shell=bash
# A stand-in for UPower on a private bus of the test's own, which the program takes for the
# system bus: python3-dbusmock's upower template, whose OnBattery the test sets. Source this file
# after lib/harness.sh; everything it starts ends with the test.

UPOWER_BUS_PID=""
UPOWER_MOCK_PID=""

# Starts the private bus and exports DBUS_SYSTEM_BUS_ADDRESS for the clients.
upower_bus_start() {
    local address
    require_tools dbus-daemon dbus-send
    [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import dbusmock' 2>/dev/null ||
        skip_or_fail "python3-dbusmock is missing (run tools/install-test-dependencies.sh)"
    exec 8< <(dbus-daemon --session --nofork --nopidfile --print-address=1 --print-pid=1 2>"$WORK/dbus.err")
    read -r -t 10 address <&8 || fail "dbus-daemon gave no address: $(head -n 3 "$WORK/dbus.err")"
    read -r -t 10 UPOWER_BUS_PID <&8 || fail "dbus-daemon gave no pid"
    track_pid "$UPOWER_BUS_PID"
    export DBUS_SYSTEM_BUS_ADDRESS=$address
}

# Starts UPower's stand-in on the bus, on battery or not (true or false), and waits until it
# answers.
upower_mock_start() {
    local on_battery=${1:-false}
    [ "$on_battery" = true ] || on_battery=false
    /usr/bin/python3 -m dbusmock --system --template upower -p "{\"OnBattery\": $on_battery}" \
        >"$WORK/upower.log" 2>&1 </dev/null &
    UPOWER_MOCK_PID=$!
    track_pid "$UPOWER_MOCK_PID"
    wait_until 20 upower_answers || fail "the UPower stand-in did not answer within 20 s: $(tail -n 3 "$WORK/upower.log")"
}

upower_answers() {
    dbus-send --system --print-reply --dest=org.freedesktop.UPower /org/freedesktop/UPower \
        org.freedesktop.DBus.Properties.Get string:org.freedesktop.UPower string:OnBattery >/dev/null 2>&1
}

# Sets OnBattery (true or false); the stand-in sends PropertiesChanged.
upower_set_on_battery() {
    dbus-send --system --print-reply --dest=org.freedesktop.UPower /org/freedesktop/UPower \
        org.freedesktop.DBus.Properties.Set string:org.freedesktop.UPower string:OnBattery "variant:boolean:$1" \
        >/dev/null || fail "the UPower stand-in refused OnBattery=$1"
}

# Ends the stand-in, so UPower leaves the bus.
upower_mock_stop() {
    [ -n "$UPOWER_MOCK_PID" ] || return 0
    kill "$UPOWER_MOCK_PID" 2>/dev/null || true
    wait "$UPOWER_MOCK_PID" 2>/dev/null || true
    UPOWER_MOCK_PID=""
}

# shellcheck shell=bash
# A Wine prefix of the test's own, in its work folder, with a wineserver of its own. Source this
# file after lib/harness.sh (or lib/xserver.sh) and call wine_prefix_start. Below that, what the
# tests under Wine share: the test host's output, the manifest, and Windows' monitors.
#
# As the test ends, `wineserver -k` ends every process of the prefix and then the server, and the
# test waits for them all; a Wine process of the prefix still there after that fails the test.
# (Ending only the server leaves the prefix's services, explorer, winedevice, plugplay and
# svchost running, for ever, with their prefix's folder gone.)

WINESERVER_PID=""
_wine_prefix_running=""

# Starts the prefix's own server, which stays while the test runs (-p), in the foreground (-f)
# so that the test can see it end. The server changes into the prefix's folder as it starts, and
# ends at once when there is none yet ("chdir to prefix").
_wineserver_start() {
    mkdir -p "$WINEPREFIX"
    wineserver -f -p >>"$WORK/wineserver.log" 2>&1 &
    WINESERVER_PID=$!
    track_pid "$WINESERVER_PID"
    _wine_prefix_running=yes
    # Ready once it listens: its working folder is then its own server folder with the socket.
    for _ in $(seq 100); do
        [ -S "/proc/$WINESERVER_PID/cwd/socket" ] && return 0
        kill -0 "$WINESERVER_PID" 2>/dev/null ||
            fail "wineserver ended at start: $(head -n 5 "$WORK/wineserver.log")"
        sleep 0.1
    done
    fail "wineserver did not listen within 10 s"
}

wine_prefix_start() {
    require_tools wine wineboot wineserver
    export WINEPREFIX=$WORK/wine-prefix
    export WINEDEBUG=-all  # Wine's own diagnostics stay off the programs' output
    # The server's folder (wine-XXXXXX, where its clients find it by the name the prefix keeps)
    # is made in TMPDIR and outlives the server: the test's own, so that it goes with the test.
    export TMPDIR=$WORK/tmp
    mkdir -p "$TMPDIR"
    at_cleanup wine_prefix_end
    _wineserver_start
    # wineboot fills the prefix through this server.
    timeout 60 wineboot -i >"$WORK/wineboot.log" 2>&1 ||
        fail "wineboot -i did not set up $WINEPREFIX within 60 s: $(tail -n 5 "$WORK/wineboot.log")"
    kill -0 "$WINESERVER_PID" 2>/dev/null ||
        fail "the test's wineserver ended during wineboot: $(head -n 5 "$WORK/wineserver.log")"
}

# The Wine processes of this prefix, one process id a line: programs run by Wine (its preloader
# or loader) and its server, whose environment names this prefix.
wine_prefix_processes() {
    local environ pid program
    # One grep over every environment (-z: their entries end in NUL bytes).
    while read -r environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        program=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        [[ ${program##*/} == wine* ]] && echo "$pid"
    done < <(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null)
}

# Fails (returns 1) when Wine processes of the prefix are still there after up to SECONDS (10
# unless given), naming them, and then kills them, so that none outlives the test.
wine_prefix_expect_none_left() {
    local seconds=${1:-10} left=() waited=0
    while :; do
        mapfile -t left < <(wine_prefix_processes)
        [ ${#left[@]} -eq 0 ] && return 0
        [ "$waited" -lt $((seconds * 5)) ] || break
        sleep 0.2
        waited=$((waited + 1))
    done
    local pid names=""
    for pid in "${left[@]}"; do
        names+=" $pid:$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | sed 's/ *$//')"
    done
    echo "FAIL: ${#left[@]} Wine processes of $WINEPREFIX are left:$names" >&2
    kill -9 "${left[@]}" 2>/dev/null || true
    return 1
}

# Ends every process of the prefix and its server, and waits for them: a harness cleanup step,
# and the first half of wine_prefix_restart.
wine_prefix_end() {
    [ -n "$_wine_prefix_running" ] || return 0
    _wine_prefix_running=""
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    for _ in $(seq 100); do
        kill -0 "$WINESERVER_PID" 2>/dev/null || break
        sleep 0.1
    done
    wait "$WINESERVER_PID" 2>/dev/null || true
    wine_prefix_expect_none_left 10
}

# Ends the prefix's processes and starts its server again: for a setting that Wine reads only as
# its processes start (the X11 driver's, the DPI).
wine_prefix_restart() {
    wine_prefix_end || fail "the prefix did not end cleanly before its restart"
    _wineserver_start
}

# Sets a registry value in the prefix: wine_prefix_set KEY NAME TYPE DATA (as reg add takes
# them, e.g. 'HKCU\Software\Wine\X11 Driver' UseXRandR REG_SZ N).
wine_prefix_set() {
    timeout 30 wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 ||
        fail "could not set $1\\$2 to $4 in the prefix's registry"
}

# The test host (tests/windows/saver_test_host.cpp), started with program_start, prints a line as
# each thing it waits for happens. Waits up to SECONDS for the first line matching PATTERN in its
# output and prints it; fails, with what the host did print, when none comes in time or the host
# ends first.
host_line() {
    local pattern=$1 seconds=$2 line=""
    for _ in $(seq $((seconds * 10))); do
        line=$(tr -d '\r' <"$WORK/stdout" | grep -E "$pattern" | head -n 1)
        [ -n "$line" ] && break
        program_running || break
        sleep 0.1
    done
    [ -n "$line" ] ||
        fail "the host did not print '$pattern' within $seconds s: $(tr -d '\r' <"$WORK/stdout" | tr '\n' ';')"
    echo "$line"
}

# Fails unless the manifest embedded in PROGRAM (a Unix path), as Windows reads it before the
# program starts, declares per-monitor DPI awareness; the test host HOST reads it. NAME names the
# program in the messages ("the saver").
expect_dpi_aware_manifest() {
    local host=$1 program=$2 name=$3
    timeout 20 wine "$host" manifest "$(winepath -w "$program")" 2>/dev/null | tr -d '\r' >"$WORK/manifest.txt"
    [ "$(cat "$WORK/manifest.txt")" = $'dpiAware: true/pm\ndpiAwareness: PerMonitorV2, PerMonitor' ] ||
        fail "$name's manifest, as Wine reads it: $(tr '\n' ';' <"$WORK/manifest.txt")"
    pass "its manifest declares per-monitor DPI awareness (dpiAware true/pm, dpiAwareness PerMonitorV2)"
}

# --- Windows' monitors under Wine: RandR monitors of one X screen, which Wine's X11 driver takes
# as Windows' monitors when it does not use XRandR itself.

# Replaces the X screen's monitors with those given, "WIDTHxHEIGHT+LEFT+TOP" each; the first
# takes the screen's own output, the others none.
set_monitors() {
    local index=0 output geometry width height rest
    require_tools xrandr
    for geometry in "$@"; do
        IFS=x read -r width rest <<<"$geometry"
        height=${rest%%+*}
        output=$([ "$index" -eq 0 ] && echo screen || echo none)
        # Sizes in millimetres too: about 96 pixels to the inch.
        xrandr --setmonitor "vorlin$index" \
            "$width/$((width * 254 / 960))x$height/$((height * 254 / 960))+${geometry#*+}" \
            "$output" >/dev/null 2>&1 || fail "xrandr could not set monitor $geometry"
        index=$((index + 1))
    done
    [ "$(xrandr --listmonitors | head -n 1)" = "Monitors: $#" ] ||
        fail "xrandr lists $(xrandr --listmonitors | head -n 1), not $# monitors"
}

# The prefix's programs take the X screen's RandR monitors as Windows' monitors: the X11 driver's
# UseXRandR N, which Wine reads as its processes start, so the prefix restarts.
wine_prefix_use_randr_monitors() {
    wine_prefix_set 'HKCU\Software\Wine\X11 Driver' UseXRandR REG_SZ N
    wine_prefix_restart
}

#!/usr/bin/env bash
# Runs a Windows test program under Wine: CTest's emulator for the Windows build.
# Usage: wine_run.sh PROGRAM.exe [ARGUMENTS...]
#
# The test programs share one Wine prefix, wine-prefix in the build folder (the nearest folder
# above the program that holds a CMakeCache.txt). It is made on first use under a lock, since
# several tests start at once. The programs are console programs that open no window: DISPLAY
# is dropped, so Wine talks to no X server. WINEDEBUG=-all keeps Wine's own diagnostics off the
# tests' output.
set -euo pipefail
program=$1
shift

build=$(cd "$(dirname "$program")" && pwd)
while [ ! -f "$build/CMakeCache.txt" ]; do
    [ "$build" != / ] || {
        echo "wine_run: $program is not inside a build folder" >&2
        exit 1
    }
    build=$(dirname "$build")
done
export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=-all
# The server's folder, which its clients find by the name the prefix keeps, is made in TMPDIR
# and outlives the server: one beside the prefix, in the build folder, for every test program.
export TMPDIR=$build/wine-prefix-tmp
mkdir -p "$TMPDIR"
unset DISPLAY WAYLAND_DISPLAY

# The mark is written once the prefix is whole, after its wineserver has ended.
if [ ! -f "$WINEPREFIX/ready" ]; then
    (
        flock -w 120 9 || {
            echo "wine_run: no lock on $WINEPREFIX within 120 s" >&2
            exit 1
        }
        if [ ! -f "$WINEPREFIX/ready" ]; then
            rm -rf "$WINEPREFIX"
            timeout 120 wineboot -i >/dev/null 2>&1 || {
                echo "wine_run: wineboot -i failed in $WINEPREFIX" >&2
                exit 1
            }
            timeout 60 wineserver -w
            touch "$WINEPREFIX/ready"
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec wine "$program" "$@"

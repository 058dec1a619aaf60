#!/usr/bin/env bash
# tools/run.sh as a new user meets it. Without a usable display (DISPLAY unset, or a display whose
# socket is there but which refuses the connection) it builds the program, records it in a
# private Xvfb and writes a real animated GIF and a still with the pink ribbon, exiting 0; with a
# usable display it runs the program in a window there; when packages are missing it prints the
# one apt-get line with exactly those (another user) or runs apt-get for them (root).
# Usage: run_command_test.sh SOURCE_DIR
# shellcheck source=../lib/xserver.sh
source "$(dirname "$0")/../lib/xserver.sh"
source_dir=$1
require_tools Xvfb xdotool xwd convert identify cmake ninja node

export VORLIN_BUILD_DIR=$WORK/build

# Runs tools/run.sh with the environment given in front of it; output in $WORK/run.out, .err.
run_command() {
    env "$@" "$source_dir/tools/run.sh" >"$WORK/run.out" 2>"$WORK/run.err" </dev/null
}

# The recording: status 0, both files named on stdout, a GIF of many frames of one size that
# differ from each other, and a still in which the ribbon is lit and pink.
expect_recording() {
    local label=$1 out=$2
    [ "$run_status" -eq 0 ] || fail "$label: tools/run.sh ended with status $run_status: $(tail -n 5 "$WORK/run.err")"
    grep -qF "$out/vorlin.gif" "$WORK/run.out" && grep -qF "$out/vorlin.png" "$WORK/run.out" ||
        fail "$label: tools/run.sh does not say where the pictures are: $(cat "$WORK/run.out")"
    [ "$(identify -format '%m\n' "$out/vorlin.png")" = PNG ] || fail "$label: vorlin.png is not a PNG"
    identify -format '%m %w %h\n' "$out/vorlin.gif" >"$WORK/frames" 2>&1 || fail "$label: identify cannot read the GIF"
    local frames formats
    frames=$(wc -l <"$WORK/frames")
    formats=$(awk '{print $1}' "$WORK/frames" | sort -u)
    [ "$formats" = GIF ] || fail "$label: vorlin.gif holds \"$formats\", not GIF frames"
    [ "$frames" -ge 10 ] || fail "$label: the GIF has $frames frames"
    # Frames after the first are stored as the parts that changed; the full frames must differ.
    local distinct
    distinct=$(convert "$out/vorlin.gif" -coalesce -format '%#\n' info: | sort -u | wc -l)
    [ "$distinct" -ge 5 ] || fail "$label: only $distinct of the GIF's $frames frames differ: the ribbon does not move"
    read_stats "$out/vorlin.png"
    local lit=${STATS[lit]} ordered=${STATS[ordered]}
    [ "$lit" -ge 100 ] || fail "$label: the still has only $lit lit pixels"
    [ $((ordered * 100)) -ge $((lit * 95)) ] || fail "$label: only $ordered of $lit lit pixels in the still are pink"
    pass "$label: status 0, a GIF of $frames frames ($distinct distinct), a still with $lit lit pixels, $ordered pink"
}

# --- no display at all
run_status=0
run_command -u DISPLAY VORLIN_OUT_DIR="$WORK/out-unset" VORLIN_RECORD_SECONDS=2 || run_status=$?
expect_recording "DISPLAY unset" "$WORK/out-unset"

# --- a display whose socket is there but which lets no one in without its cookie
# An authority file with one MIT-MAGIC-COOKIE-1 entry: family, address, display number, name and
# data, each with its big-endian 16-bit length.
printf '\x01\x00\x00\x04host\x00\x010\x00\x12MIT-MAGIC-COOKIE-1\x00\x10%s' 0123456789abcdef >"$WORK/cookie"
xserver_start_with locked -screen 0 640x480x24 -auth "$WORK/cookie"
locked=${locked#:}
[ -S "/tmp/.X11-unix/X$locked" ] || fail "the locked Xvfb :$locked has no socket"
XAUTHORITY=/dev/null timeout 5 xdotool getdisplaygeometry --display ":$locked" >/dev/null 2>&1 &&
    fail "the locked Xvfb :$locked lets a client in without the cookie"
run_status=0
run_command DISPLAY=":$locked" XAUTHORITY=/dev/null VORLIN_OUT_DIR="$WORK/out-locked" VORLIN_RECORD_SECONDS=2 ||
    run_status=$?
expect_recording "DISPLAY=:$locked that refuses the connection" "$WORK/out-locked"
grep -qF ":$locked cannot be opened" "$WORK/run.out" || fail "tools/run.sh does not say that :$locked cannot be opened"

# --- a usable display: the program's own window there, no recording, the program's own status
xserver_start
program_start env VORLIN_OUT_DIR="$WORK/out-window" "$source_dir/tools/run.sh"
window_wait
sleep 0.5
[ ! -e "$WORK/out-window" ] || fail "with a usable display tools/run.sh recorded as well"
xdotool windowfocus --sync "$WINDOW" key q 2>/dev/null || true
program_wait_exit 5 || fail "q did not end the program that tools/run.sh started in a window"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "tools/run.sh with a window ended with status $PROGRAM_STATUS on q"
pass "a usable display ($DISPLAY): the program runs in a window there and q ends tools/run.sh with status 0"

# --- missing packages: a PATH of links to every command here but the ones taken away
# Prints the PATH of a folder that lacks the commands named; "dpkg-query-without:P" puts in a
# dpkg-query that answers for every package but P as the real one does.
path_without() {
    local folder=$WORK/path.$RANDOM$RANDOM directory command name
    mkdir -p "$folder"
    for directory in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
        for command in "$directory"/*; do
            name=${command##*/}
            [ -x "$command" ] && [ ! -e "$folder/$name" ] && ln -s "$command" "$folder/$name"
        done
    done
    for name in "$@"; do
        rm -f "$folder/${name#dpkg-query-without:}"
        if [[ $name == dpkg-query-without:* ]]; then
            rm -f "$folder/dpkg-query"
            printf '#!/bin/sh\nfor a; do [ "$a" = %s ] && exit 1; done\nexec %s "$@"\n' \
                "${name#dpkg-query-without:}" "$(command -v dpkg-query)" >"$folder/dpkg-query"
            chmod 755 "$folder/dpkg-query"
        fi
    done
    chmod -R a+rX "$folder"
    echo "$folder"
}

# Another user: copies of the scripts where that user can read them, run as nobody when root.
chmod 755 "$WORK"
mkdir -p "$WORK/repo"
cp -r "$source_dir/tools" "$source_dir/lib" "$WORK/repo/"
chmod -R a+rX "$WORK/repo"
as_another_user() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}
# taken away | the packages the apt-get line must name, in order
while IFS='|' read -r taken expected; do
    [ -n "$taken" ] || continue
    # shellcheck disable=SC2086 # one word per command
    path=$(path_without $taken)
    status=0
    as_another_user env -u DISPLAY PATH="$path" HOME=/tmp VORLIN_BUILD_DIR="$WORK/build-nobody" \
        bash "$WORK/repo/tools/run.sh" >"$WORK/run.out" 2>"$WORK/run.err" </dev/null || status=$?
    [ "$status" -ne 0 ] || fail "without $taken tools/run.sh ended with status 0"
    lines=$(grep -c 'apt-get install' "$WORK/run.err" || true)
    [ "$lines" -eq 1 ] || fail "without $taken: $lines apt-get lines in: $(cat "$WORK/run.err")"
    named=$(sed -n 's/^ *sudo apt-get install //p' "$WORK/run.err")
    [ "$named" = "$expected" ] || fail "without $taken the line names \"$named\", expected \"$expected\""
    [ ! -e "$WORK/build-nobody" ] || fail "without $taken tools/run.sh began to build"
    pass "another user without ${taken//dpkg-query-without:/the package }: status $status, one line: sudo apt-get install $named"
done <<'CASES'
xwd|x11-apps
Xvfb xwd identify|xvfb x11-apps imagemagick
cmake ninja xdotool|cmake ninja-build xdotool
dpkg-query-without:freeglut3-dev|freeglut3-dev
CASES

# No xdpyinfo here to ask the display: the program's own failure to open the refusing display
# leads to the recording.
path=$(path_without xdpyinfo)
run_status=0
run_command PATH="$path" DISPLAY=":$locked" XAUTHORITY=/dev/null VORLIN_OUT_DIR="$WORK/out-unasked" \
    VORLIN_RECORD_SECONDS=2 || run_status=$?
expect_recording "DISPLAY=:$locked, no xdpyinfo to ask it" "$WORK/out-unasked"

# Root: apt-get is called for exactly what is missing; here a stand-in that installs nothing, so
# tools/run.sh must notice that the command is still missing and fail.
if [ "$(id -u)" -eq 0 ]; then
    path=$(path_without xwd apt-get)
    printf '#!/bin/sh\necho "$*" >>%s\n' "$WORK/apt-get.calls" >"$path/apt-get"
    chmod 755 "$path/apt-get"
    status=0
    env -u DISPLAY PATH="$path" VORLIN_BUILD_DIR="$WORK/build-root" bash "$source_dir/tools/run.sh" \
        >"$WORK/run.out" 2>"$WORK/run.err" </dev/null || status=$?
    [ "$status" -ne 0 ] || fail "as root with an apt-get that installs nothing tools/run.sh ended with status 0"
    calls=$(cat "$WORK/apt-get.calls" 2>/dev/null)
    [ "$calls" = "update -qq
-o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends x11-apps" ] ||
        fail "as root without xwd apt-get was called as: $calls"
    grep -q 'still missing after apt-get install: x11-apps' "$WORK/run.err" ||
        fail "as root tools/run.sh does not say that x11-apps is still missing: $(cat "$WORK/run.err")"
    pass "root without xwd: apt-get update, then apt-get install x11-apps; status $status when that installs nothing"
fi

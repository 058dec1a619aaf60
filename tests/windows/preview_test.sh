#!/usr/bin/env bash
# The screensaver's preview under Wine: the test host stands in for the settings dialog, makes a
# window and starts vorlin.scr with its handle, as Windows does. The saver's window is a child of
# the host's, at its inside's size, in the saver's process; what it draws, read back from its back
# buffer, is the pink ribbon on black, moving; closing the host ends the saver with status 0. A
# host that does not handle its messages for a while does not hold the preview up.
#
# Under Wine a GL child window's picture never reaches the X screen (Wine keeps it in a 1x1
# holder), so the picture is not a screenshot: the saver writes its back buffer to the file named
# by VORLIN_SAVER_BACK_BUFFER, once a second.
# Usage: preview_test.sh VORLIN_SCR SAVER_TEST_HOST
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
scr=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
host=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -f "$scr" ] || fail "no screensaver at $1"
[ -f "$host" ] || fail "no test host at $2"
require_tools wine winepath convert compare

xserver_start 640x480x24
wine_prefix_start

# Waits up to 10 s until the dump is newer than the file MARK, then converts it to PNG.
fresh_dump() {
    local mark=$1 picture=$2
    for _ in $(seq 100); do
        [ "$dump" -nt "$mark" ] && break
        sleep 0.1
    done
    [ "$dump" -nt "$mark" ] || fail "the saver wrote no new back buffer within 10 s"
    convert "ppm:$dump" "$picture" || fail "the back buffer file is not a picture"
}

# Whether a new read-back, kept as PICTURE, shows a pink ribbon on black of WIDTH x HEIGHT with
# LEAST_LIT lit pixels or more: for waiting until one does.
fresh_dump_is_pink() {
    local picture=$1
    shift
    touch "$WORK/mark"
    fresh_dump "$WORK/mark" "$picture"
    is_pink_on_black "$picture" "$@"
}

# The same, and it differs from the read-back FIRST in 100 pixels or more.
fresh_dump_has_moved() {
    local first=$1 picture=$2
    shift 2
    fresh_dump_is_pink "$picture" "$@" && [ "$(differing_pixels "$first" "$picture")" -ge 100 ]
}

# Frames the saver's test build has presented so far, 0 before it has written a count.
frames_presented() {
    local frames
    frames=$(cut -d' ' -f1 "$WORK/count" 2>/dev/null)
    echo "${frames:-0}"
}

# "WIDTH HEIGHT" of the binary PPM picture in FILE.
ppm_size() {
    head -c 32 "$1" | tr '\n' ' ' | awk '$1 == "P6" {print $2, $3}'
}

# OPTION WIDTH HEIGHT [grow|sleep]: the host's window inside, and the form of the option it
# starts the saver with (a trailing colon joins the handle to it); with "grow", the host's window
# grows before it is closed, and the preview must follow it; with "sleep", the host handles no
# message for its first 6 s, and the preview must draw all the same.
preview_row() {
    local option=$1 width=$2 height=$3 grow=${4:-} sleep_seconds=""
    dump=$WORK/back-buffer-$width.ppm
    rm -f "$dump"
    [ "$grow" = sleep ] && sleep_seconds=6
    rm -f "$WORK/count"
    VORLIN_SAVER_BACK_BUFFER=$(winepath -w "$dump") VORLIN_SAVER_FRAME_COUNT=$(winepath -w "$WORK/count") \
        program_start wine "$host" preview "$(winepath -w "$scr")" "$option" "$width" "$height" \
        $sleep_seconds
    if [ -n "$sleep_seconds" ]; then
        host_line '^host sleeps$' 20 >/dev/null
        # The saver's start and 30 frames, within the host's 6 s without a message.
        local frames
        wait_until 5 eval '[ "$(frames_presented)" -ge 30 ]' || true
        frames=$(frames_presented)
        tr -d '\r' <"$WORK/stdout" | grep -q '^host wakes$' && fail "$option: the host woke too soon"
        [ "$frames" -ge 30 ] ||
            fail "$option: $frames frames in the first 5 s while the host handles no message"
        touch "$WORK/mark"
        fresh_dump "$WORK/mark" "$WORK/asleep.png"
        expect_pink_on_black "$WORK/asleep.png" "$width" "$height" 1
        pass "$option HANDLE: the preview draws while its parent's host handles no message ($frames frames)"
    fi
    local saver child
    saver=$(host_line '^saver [0-9]+$' 20 | cut -d' ' -f2)
    child=$(host_line '^child ' 10)
    [ "$child" = "child ${width}x${height} $saver" ] ||
        fail "$option: expected a child ${width}x${height} of the saver, process $saver; the host saw: $child"
    pass "$option HANDLE: the saver's child window is ${width}x${height}, the host's inside"

    # The ribbon grows for a few seconds; then a read-back that has moved on from it, within 5 s.
    wait_until 30 fresh_dump_is_pink "$WORK/first.png" "$width" "$height" 200 || true
    expect_pink_on_black "$WORK/first.png" "$width" "$height" 200
    wait_until 5 fresh_dump_has_moved "$WORK/first.png" "$WORK/second.png" "$width" "$height" 200 || true
    expect_pink_on_black "$WORK/second.png" "$width" "$height" 200
    local changed
    changed=$(differing_pixels "$WORK/first.png" "$WORK/second.png")
    [ "$changed" -ge 100 ] || fail "$option: only $changed pixels changed within 5 s"
    pass "$option HANDLE: its back buffer reads back a pink ribbon on black that moves ($changed pixels)"

    local window
    window=$(window_search_wait 10 '^Vorlin preview host$')
    [ -n "$window" ] || fail "no window titled 'Vorlin preview host'"
    program_running || fail "the host ended before it was closed"

    if [ "$grow" = grow ]; then
        local grown=$((width + 48))x$((height + 36)) size=""
        press_key "$window" r
        host_line "^host $grown\$" 5 >/dev/null
        for _ in $(seq 50); do
            size=$(ppm_size "$dump" | tr ' ' x)
            [ "$size" = "$grown" ] && break
            sleep 0.1
        done
        [ "$size" = "$grown" ] || fail "$option: the host grew to $grown, the preview stayed $size"
        convert "ppm:$dump" "$WORK/grown.png"
        expect_pink_on_black "$WORK/grown.png" $((width + 48)) $((height + 36)) 200
        pass "$option HANDLE: the preview follows its parent to $grown"
    fi
    press_key "$window" Escape
    program_wait_exit 8 || fail "$option: the host did not end within 8 s of closing its window"
    local ended
    ended=$(tr -d '\r' <"$WORK/stdout" | grep '^saver ')
    [ "$PROGRAM_STATUS" -eq 0 ] && grep -qx 'saver ended with 0' <<<"$ended" ||
        fail "$option: after the host's window was closed: $(tr -d '\r' <"$WORK/stdout" | tail -n 1)"
    pass "$option HANDLE: closing the host's window ends the saver with status 0"
}

# The size of the preview in Windows' own screensaver settings, and another one.
preview_row /p 152 112 grow
preview_row -P: 200 150
# A host that sleeps: creating the child sends its parent no message to wait for.
preview_row /p 160 120 sleep

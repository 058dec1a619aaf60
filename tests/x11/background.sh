# shellcheck shell=bash
# The moving background's part of the X harness: its windows, its frames counted as it presents
# them, and its start. Source this file with the saver, the test client and the swap counter
# (bench/swap_counter.cpp, preloaded) as the script's first three arguments; it brings
# tests/x11/saver.sh, lib/window_manager.sh and lib/swap_count.sh with it.

# shellcheck source=saver.sh
source "$(dirname "${BASH_SOURCE[0]}")/saver.sh"
# shellcheck source=../../lib/window_manager.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/window_manager.sh"
# shellcheck source=../../lib/swap_count.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../lib/swap_count.sh"

SWAP_COUNTER=$3
[ -f "$SWAP_COUNTER" ] || fail "no swap counter at $SWAP_COUNTER"
FRAME_COUNT_FILE=$WORK/frames
BACKGROUND_WINDOWS=()

# Starts `vorlin --background` with its frames counted: background_start [NAME=VALUE...]
# [ARGUMENT...].
background_start() {
    rm -f "$FRAME_COUNT_FILE"
    saver_start VORLIN_SWAP_COUNT_FILE="$FRAME_COUNT_FILE" LD_PRELOAD="$SWAP_COUNTER" "$@" --background
}

# The frames presented so far, by every window of the background.
frames_presented() {
    swap_count "$FRAME_COUNT_FILE"
}

# Whether the background has presented more than COUNT frames.
frames_beyond() {
    [ "$(frames_presented)" -gt "$1" ]
}

# Whether no frame came in half a second.
frames_stopped() {
    local before
    before=$(frames_presented)
    sleep 0.5
    [ "$(frames_presented)" -eq "$before" ]
}

# The background's windows, as ids 0x..., in the order of the X server's tree.
background_window_ids() {
    xwininfo -root -tree 2>/dev/null | awk '$2 == "\"Vorlin\":" && $3 == "(\"vorlin\"" {print $1}'
}

# Whether the background has COUNT windows; sets BACKGROUND_WINDOWS to them.
background_has_windows() {
    mapfile -t BACKGROUND_WINDOWS < <(background_window_ids)
    [ ${#BACKGROUND_WINDOWS[@]} -eq "$1" ]
}

# The background's windows' places, "WIDTHxHEIGHT+X+Y" sorted and space-separated.
background_places() {
    local window x y width height places=()
    for window in $(background_window_ids); do
        read -r x y width height <<<"$(window_geometry "$window")"
        places+=("${width}x${height}+$x+$y")
    done
    printf '%s\n' "${places[@]}" | LC_ALL=C sort | tr '\n' ' '
}

background_places_are() {
    [ "$(background_places)" = "$1" ]
}

# shellcheck shell=bash
# The run of one benchmark row: the program started with the frame counter
# (bench/swap_counter.cpp) preloaded, warmed up, its frames and processor time measured over a
# span, and ended. Source this file after lib/harness.sh, whose folder, track_pid and fail it
# uses, and set SWAP_COUNTER to the counter's shared library.

# shellcheck source=swap_count.sh
source "$(dirname "${BASH_SOURCE[0]}")/swap_count.sh"

SWAP_COUNTER=""
ROW_PID=""
_row_count_file=""

# Starts COMMAND... with the counter preloaded and its output in the harness's folder, lets it
# warm up for WARM_UP seconds and sets ROW_PID; fails, naming LABEL, when it ended in the
# warm-up. The environment's LP_NUM_THREADS, when set, goes to the program.
# Usage: row_start LABEL WARM_UP COMMAND...
row_start() {
    local label=$1 warm_up=$2
    shift 2
    _row_count_file="$WORK/swaps.$RANDOM"
    : >"$_row_count_file"
    VORLIN_SWAP_COUNT_FILE=$_row_count_file LD_PRELOAD=$SWAP_COUNTER "$@" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null &
    ROW_PID=$!
    track_pid "$ROW_PID"
    sleep "$warm_up"
    kill -0 "$ROW_PID" 2>/dev/null || fail "$label: the program ended during the warm-up: $(head -n 3 "$WORK/stderr")"
}

# Measures the started row over SECONDS: TICKS_COMMAND... prints its processor time so far in
# clock ticks, at the start and at the end. Sets ROW_TICKS and ROW_FRAMES, the ticks and frames
# in the span, and ROW_START and ROW_END, its times (date +%s.%N).
# Usage: row_measure SECONDS TICKS_COMMAND...
row_measure() {
    local seconds=$1 ticks0 swaps0 ticks1 swaps1
    shift
    ticks0=$("$@") swaps0=$(swap_count "$_row_count_file") ROW_START=$(date +%s.%N)
    sleep "$seconds"
    ticks1=$("$@") swaps1=$(swap_count "$_row_count_file") ROW_END=$(date +%s.%N)
    ROW_TICKS=$((ticks1 - ticks0)) ROW_FRAMES=$((swaps1 - swaps0))
}

# Ends the started row with SIGTERM and waits for it.
row_stop() {
    kill -TERM "$ROW_PID" 2>/dev/null
    wait "$ROW_PID" 2>/dev/null
}

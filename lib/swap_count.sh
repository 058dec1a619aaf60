# shellcheck shell=bash
# The reader of the frame counter (bench/swap_counter.cpp, preloaded), which keeps the frames a
# program has presented in a file as one unsigned 64-bit number: for the benchmarks' rows and the
# X background's tests.

# The frames the counter has written to FILE so far, 0 before it has written any (no file, or an
# empty one).
swap_count() {
    local count
    count=$(od -An -t u8 "$1" 2>/dev/null | tr -d ' ')
    echo "${count:-0}"
}

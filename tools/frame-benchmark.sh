#!/usr/bin/env bash
# Frame cost in a real window under Xvfb with Mesa's software renderer, and the share of it that
# is the program's own work: the simulation stages plus the render stage's own code (timed with
# a graphics layer that does nothing). Fails if that share reaches the limit, or if the four
# simulation stages of a frame take 250 ns or more.
# Usage: frame-benchmark.sh BUILD_DIR [LIMIT_PERCENT]
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/xserver.sh"
build=${1:-build}
limit=${2:-2}

xserver_start
"$build/bench/vorlin_frame_benchmark" >"$WORK/frame.txt" 2>&1 || fail "frame benchmark failed: $(cat "$WORK/frame.txt")"
"$build/bench/vorlin_render_benchmark" --benchmark_min_time=0.2 --benchmark_format=csv \
    >"$WORK/render.csv" 2>/dev/null || fail "render benchmark failed"
cat "$WORK/frame.txt"

full_ms=$(awk -F': *' '/^full frame:/ {print $2 + 0}' "$WORK/frame.txt")
stages_ms=$(awk -F': *' '/^simulation stages:/ {print $2 + 0}' "$WORK/frame.txt")
# csv: name,iterations,real_time,cpu_time,time_unit,...
render_ms=$(awk -F, '/BM_RenderStageOwnWork/ {
    scale = ($5 == "\"ns\"" || $5 == "ns") ? 1e-6 : ($5 == "\"us\"" || $5 == "us") ? 1e-3 : 1
    print $3 * scale }' "$WORK/render.csv")
[ -n "$full_ms" ] && [ -n "$stages_ms" ] && [ -n "$render_ms" ] || fail "could not read the figures"

awk -v full="$full_ms" -v stages="$stages_ms" -v render="$render_ms" -v limit="$limit" 'BEGIN {
    own = stages + render
    share = 100 * own / full
    printf "render stage own work: %.6f ms\n", render
    printf "program own work:      %.6f ms per frame, %.3f%% of a full frame (limit %s%%)\n", own, share, limit
    exit (share < limit) ? 0 : 1
}' || fail "the program's own work is not under $limit% of a frame"
awk -v stages="$stages_ms" 'BEGIN { exit (stages * 1e6 < 250) ? 0 : 1 }' ||
    fail "the simulation stages take $stages_ms ms per frame, not under 250 ns"

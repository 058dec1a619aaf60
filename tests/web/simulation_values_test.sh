#!/usr/bin/env bash
# The simulation compiled for the browser, run under Node, against the native build: the same
# scripted runs, every value compared (compare_simulation.js).
# Usage: simulation_values_test.sh NATIVE_TRACE BROWSER_TRACE_JS
source "$(dirname "$0")/../../lib/harness.sh"
native=$1
browser=$2
require_tools node
[ -f "$browser" ] || skip_or_fail "no browser build of the trace at $browser (the web_build test builds it)"
"$native" >"$WORK/native.txt" || fail "the native trace failed"
# Node's own fetch cannot load the .wasm from a file path; emscripten then reads the file.
node --no-experimental-fetch "$browser" >"$WORK/browser.txt" || fail "the browser trace failed under Node"
node "$(dirname "$0")/compare_simulation.js" "$WORK/native.txt" "$WORK/browser.txt" ||
    fail "the browser's simulation differs from the native one"
pass "the browser's simulation equals the native one"

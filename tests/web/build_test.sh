#!/usr/bin/env bash
# Builds the browser version with tools/build-web.sh (which installs emscripten as root) and the
# browser tests' Node packages, for the web_* tests that follow.
# Usage: build_test.sh SOURCE_DIR
source "$(dirname "$0")/../lib/harness.sh"
root=$1
require_tools node npm
if [ "$(id -u)" -ne 0 ]; then
    require_tools emcmake
fi
"$root/tools/build-web.sh" >"$WORK/build.log" 2>&1 || {
    tail -n 30 "$WORK/build.log"
    fail "tools/build-web.sh failed"
}
for file in index.html vorlin.js vorlin.wasm tests/simulation_trace.js tests/held_clock.html \
    tests/held_clock_program.js; do
    [ -s "$root/build-web/$file" ] || fail "the browser build made no build-web/$file"
done
(cd "$root/tests/web" && timeout 300 npm ci --no-audit --no-fund) >"$WORK/npm.log" 2>&1 || {
    tail -n 20 "$WORK/npm.log"
    fail "npm ci in tests/web failed"
}
pass "built build-web/ ($(stat -c %s "$root/build-web/vorlin.js") bytes of script, $(stat -c %s "$root/build-web/vorlin.wasm") of WebAssembly) and installed playwright-core"

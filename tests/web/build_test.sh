#!/usr/bin/env bash
# Builds the browser version with tools/build-web.sh (which installs emscripten as root) into
# WEB_DIR, and installs the browser tests' Node packages into NODE_DIR, for the web_* tests that
# follow. Both folders are in the CMake build folder; the source tree is left as it is.
# Usage: build_test.sh SOURCE_DIR WEB_DIR NODE_DIR
source "$(dirname "$0")/../../lib/harness.sh"
root=$1
web=$2
node_dir=$3
require_tools node npm
if [ "$(id -u)" -ne 0 ]; then
    require_tools emcmake
fi
"$root/tools/build-web.sh" "$web" >"$WORK/build.log" 2>&1 || {
    tail -n 30 "$WORK/build.log"
    fail "tools/build-web.sh failed"
}
for file in index.html tests/simulation_trace.js tests/held_clock.html tests/held_clock_program.js \
    tests/unsupported_gl.js; do
    [ -s "$web/$file" ] || fail "the browser build made no $web/$file"
done
# The page is one file: nothing it would fetch beside it.
for file in vorlin.js vorlin.wasm index.js index.wasm; do
    [ ! -e "$web/$file" ] || fail "the browser build left $file beside the page"
done
mkdir -p "$node_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$node_dir/"
(cd "$node_dir" && timeout 300 npm ci --no-audit --no-fund) >"$WORK/npm.log" 2>&1 || {
    tail -n 20 "$WORK/npm.log"
    fail "npm ci in $node_dir failed"
}
pass "built $web/index.html ($(stat -c %s "$web/index.html") bytes, the program and its WebAssembly inside) and installed playwright-core in $node_dir"

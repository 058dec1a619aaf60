#!/usr/bin/env bash
# Builds the browser version with tools/build-web.sh (which installs emscripten as root) into
# WEB_DIR (the one-file page, the served page in served/ and the test programs and pages in
# tests/), and installs the browser tests' Node packages into NODE_DIR, for the web_* tests that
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
for file in index.html icon.svg served/index.html served/page.css served/page_message.js served/page_start.js \
    served/icon.svg served/manifest.webmanifest served/service_worker.js served/icon-192.png \
    served/icon-512.png served/icon-maskable-512.png served/icon-180.png served/vorlin.js served/vorlin.wasm tests/uncapped/index.html tests/uncapped/vorlin.js \
    tests/simulation_trace.js tests/held_clock.html tests/held_clock_program.js tests/unsupported_gl.js; do
    [ -s "$web/$file" ] || fail "the browser build made no $web/$file"
done
# The one-file page fetches nothing of its own: no script or style sheet by address, and the
# WebAssembly written into it.
grep -q '<script src=\|<link rel="stylesheet"\|<link rel="manifest"' "$web/index.html" &&
    fail "the one-file page $web/index.html fetches a script, a style sheet or a manifest"
grep -q 'Module.wasmBinary = ' "$web/index.html" || fail "the one-file page holds no WebAssembly"
mkdir -p "$node_dir"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$node_dir/"
(cd "$node_dir" && timeout 300 npm ci --no-audit --no-fund) >"$WORK/npm.log" 2>&1 || {
    tail -n 20 "$WORK/npm.log"
    fail "npm ci in $node_dir failed"
}
pass "built $web/index.html ($(stat -c %s "$web/index.html") bytes, the program and its WebAssembly inside), the served page in $web/served/ ($(du -cb "$web"/served/* | tail -n 1 | cut -f 1) bytes in $(find "$web/served" -type f | wc -l) files) and installed playwright-core in $node_dir"

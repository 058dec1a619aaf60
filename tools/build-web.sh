#!/usr/bin/env bash
# Builds the browser version into build-web/, or BUILD_DIR: index.html, one file holding the page,
# the program and its WebAssembly (with its icon.svg beside it); served/, the same page with its
# style, scripts and WebAssembly as files beside it, for a web server with a strict
# Content-Security-Policy; and the programs the browser tests run. Installs Debian's emscripten
# when it is missing and this runs as root. Usage: tools/build-web.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}

# shellcheck source=../lib/system_packages.sh
source lib/system_packages.sh
ensure_packages emcmake:emscripten
# Debian's emscripten runs its JavaScript tools on the system's Node, which does not look in
# Debian's own module folder by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIN_BUILD_TESTS=ON \
    -DVORLIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

echo
echo "Built $build/index.html, the whole page in one file. Open it in a browser with WebGL 2, from"
echo "disk or from any web server, for example"
echo "    python3 -m http.server -d $build    # then http://localhost:8000/"
echo "For a site with a strict Content-Security-Policy serve $build/served/ instead: its scripts"
echo "are files beside the page, and it needs script-src 'self' 'wasm-unsafe-eval'."

#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, vorlin.js and vorlin.wasm, and the
# programs the browser tests run. Installs Debian's emscripten when it is missing and this runs
# as root. Usage: tools/build-web.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}

if ! command -v emcmake >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The browser build needs Debian's emscripten: sudo apt-get install emscripten" >&2
        exit 1
    fi
    echo "installing emscripten"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends emscripten >/dev/null
fi
# Debian's emscripten runs its JavaScript tools on the system's Node, which does not look in
# Debian's own module folder by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLIN_BUILD_TESTS=ON \
    -DVORLIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build"

echo
echo "Built $build/index.html, $build/vorlin.js and $build/vorlin.wasm. Serve them with"
echo "    python3 -m http.server -d $build"
echo "and open http://localhost:8000/ in a browser with WebGL 2."

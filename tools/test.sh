#!/usr/bin/env bash
# Installs what the tests need (as root), builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! tools/install-test-dependencies.sh; then
    # A developer without root can still run what the machine has; CI must have everything.
    if [ "${CI:-}" = "true" ]; then
        echo "test dependencies are missing" >&2
        exit 1
    fi
    echo "continuing with the tools this machine has; tests that need the rest are skipped" >&2
fi

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_WERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The whole tree, tests included, once more with clang, warnings as errors as with g++, and its
# unit tests.
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLIN_WERROR=ON \
    "${clang[@]}"
cmake --build build-clang -j "$jobs"
ctest --test-dir build-clang --output-on-failure -j "$jobs" -LE 'x11|wayland|install|packaging|analysis|benchmark|web'

# The unit tests once more, built with clang, under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLIN_SANITIZE=ON -DVORLIN_WERROR=ON \
    -DVORLIN_BUILD_BENCHMARKS=OFF "${clang[@]}"
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE 'x11|wayland|install|packaging|analysis|benchmark|web'

# The Windows build, cross-compiled with mingw-w64, and its tests under Wine. Without root a
# machine that lacks the packages skips it (tools/build-windows.sh exits 77); CI must run it.
windows=0
tools/build-windows.sh || windows=$?
if [ "$windows" -eq 77 ] && [ "${CI:-}" != "true" ]; then
    echo "SKIP: the Windows build and its tests under Wine (run tools/build-windows.sh as root)" >&2
elif [ "$windows" -ne 0 ]; then
    echo "tools/build-windows.sh failed with status $windows" >&2
    exit 1
else
    ctest --test-dir build-windows --output-on-failure -j "$jobs"
fi

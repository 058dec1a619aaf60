#!/usr/bin/env bash
# Cross-builds Vorlin for 64-bit Windows with Debian's mingw-w64 into build-windows/: the
# self-contained vorlin.exe and the screensaver vorlin.scr, the zip and the MSI installer a
# Windows user downloads, and the unit tests for Windows, which CTest runs under Wine (ctest
# --test-dir build-windows).
#
# As root it installs what it lacks with apt-get; as another user it lists the packages and exits
# 77. freeglut, which Debian ships for Linux only, is built from Debian's own source package and
# linked statically; so are GoogleTest, the C++ runtime, libgcc and winpthread. Both libraries
# are kept in build-windows/deps, so a second run only rebuilds the program
# (lib/windows_dependencies.sh). The downloads are lib/windows_downloads.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
step() {
    echo "build-windows: [${SECONDS} s] $*"
}
source "$root/lib/system_packages.sh"
source "$root/lib/windows_dependencies.sh"
source "$root/lib/reproducible_files.sh"
source "$root/lib/windows_downloads.sh"

if [ -n "$(missing_packages "${windows_build_needs[@]}")" ]; then
    step "installing what is missing"
    # Without root it names the packages; 77 tells the test command that this step is skipped.
    ensure_packages "${windows_build_needs[@]}" || { [ "$(id -u)" -ne 0 ] && exit 77; exit 1; }
fi
windows_dependencies "$out/deps" "$toolchain" | sed 's/^/build-windows: /'

step "building the program and its tests"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$out/deps/freeglut;$out/deps/googletest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine_run.sh" \
    -DVORLIN_BUILD_BENCHMARKS=OFF -DVORLIN_WERROR=ON >/dev/null
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)"
# A first run under Wine, which also sets up the Wine prefix that the tests share: CTest lists
# each test program's tests when it starts and gives that a few seconds only.
"$root/tests/windows/wine_run.sh" "$out/tests/clock_random_test.exe" --gtest_list_tests >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=vorlin-$version-windows-x86_64
epoch=$(source_date_epoch "$root")
windows_stage "$out/stage/$name" "$out" "$root" "$out/deps"
reproducible_zip "$out/$name.zip" "$out/stage/$name" "$epoch"
windows_msi "$out/vorlin-$version-x64.msi" "$out/stage/$name" "$root" "$version" "$epoch"
rm -rf "$out/stage"
step "wrote $out/vorlin.exe ($(stat -c %s "$out/vorlin.exe") bytes)," \
    "$out/vorlin.scr ($(stat -c %s "$out/vorlin.scr") bytes), $out/$name.zip and $out/vorlin-$version-x64.msi"

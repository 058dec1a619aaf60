#!/usr/bin/env bash
# Cross-builds Vorlin for 64-bit Windows with Debian's mingw-w64 into build-windows/: the
# self-contained vorlin.exe and the screensaver vorlin.scr, the zip a Windows user downloads, and
# the unit tests for Windows, which CTest runs under Wine (ctest --test-dir build-windows).
#
# As root it installs what it lacks with apt-get; as another user it lists the packages and exits
# 77. freeglut, which Debian ships for Linux only, is built from Debian's own source package,
# fetched with a private apt source list (the machine's sources are not touched), and linked
# statically; so are GoogleTest, the C++ runtime, libgcc and winpthread. Both libraries are kept
# in build-windows/deps, so a second run only rebuilds the program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-windows
deps=$out/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc 2>/dev/null || echo 2)

step() {
    echo "build-windows: [${SECONDS} s] $*"
}

# --- what the build and the Windows tests need
# command or file, and the Debian package that provides it
needed=(
    x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
    x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix
    x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64
    /usr/share/mingw-w64/include/windows.h:mingw-w64-common
    /usr/x86_64-w64-mingw32/lib/libopengl32.a:mingw-w64-x86-64-dev
    /usr/src/googletest/CMakeLists.txt:googletest
    cmake:cmake
    ninja:ninja-build
    zip:zip
    unzip:unzip
    dpkg-source:dpkg-dev
    wine:wine
    /usr/lib/wine/wine64:wine64
    # the program under Wine in its own X server
    Xvfb:xvfb
    xdotool:xdotool
    xwd:x11-apps
    xprop:x11-utils
    convert:imagemagick
    openbox:openbox
    wmctrl:wmctrl
    # several monitors on one X screen
    xrandr:x11-xserver-utils
)
# shellcheck source=../lib/system_packages.sh
source "$root/lib/system_packages.sh"
if [ -n "$(missing_packages "${needed[@]}")" ]; then
    step "installing what is missing"
    # Without root it names the packages; 77 tells the test command that this step is skipped.
    ensure_packages "${needed[@]}" || { [ "$(id -u)" -ne 0 ] && exit 77; exit 1; }
fi

mkdir -p "$deps"

# --- freeglut's source, from Debian's source package
# A private apt configuration: deb-src lines for the Debian archives the machine already uses,
# with their own lists and cache under deps/apt. Nothing of the machine's apt state changes.
fetch_freeglut_source() {
    local apt=$deps/apt
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download"
    archives() {
        # shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
        apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
            'Origin: Debian' 'Created-By: Packages' | sort -u
    }
    if [ -z "$(archives)" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq  # a machine whose package lists were never fetched
    fi
    archives | while read -r uri release component; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
    done >"$apt/sources.list"
    [ -s "$apt/sources.list" ] || {
        echo "build-windows: found no Debian archive in the machine's apt sources" >&2
        exit 1
    }
    cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/no-parts";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
EOF
    mkdir -p "$apt/no-parts"
    APT_CONFIG=$apt/apt.conf apt-get update -qq
    (cd "$apt/download" && APT_CONFIG=$apt/apt.conf apt-get source -qq freeglut >/dev/null)
    local source
    source=$(find "$apt/download" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-3.4*' | head -n 1)
    [ -n "$source" ] || {
        echo "build-windows: Debian's freeglut source is not 3.4: $(ls "$apt/download")" >&2
        exit 1
    }
    rm -rf "$deps/freeglut-source"
    mv "$source" "$deps/freeglut-source"
    rm -rf "$apt"
}

# A dependency is rebuilt when its recipe changes: the toolchain file and the options below.
recipe_key() {
    { cat "$toolchain"; echo "$*"; } | sha256sum | cut -d' ' -f1
}

build_dependency() {
    local name=$1 source=$2
    shift 2
    local key
    key=$(recipe_key "$@")
    if [ -f "$deps/$name/built" ] && [ "$(cat "$deps/$name/built")" = "$key" ]; then
        step "$name: cached in $deps/$name"
        return 0
    fi
    step "building $name"
    rm -rf "$deps/${name:?}-build" "$deps/${name:?}"
    cmake -S "$source" -B "$deps/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/$name" "$@" >"$deps/$name.log" 2>&1 &&
        cmake --build "$deps/$name-build" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
        cmake --install "$deps/$name-build" >>"$deps/$name.log" 2>&1 || {
        tail -n 30 "$deps/$name.log" >&2
        echo "build-windows: building $name failed; the whole log is $deps/$name.log" >&2
        exit 1
    }
    echo "$key" >"$deps/$name/built"
    rm -rf "$deps/$name-build"
}

if [ ! -f "$deps/freeglut-source/CMakeLists.txt" ]; then
    step "fetching freeglut's source with apt-get source"
    fetch_freeglut_source
fi
# The static library only, installing GL/glut.h (on Windows freeglut installs just its own
# headers by default). Users of the header get FREEGLUT_STATIC from freeglut's CMake package.
build_dependency freeglut "$deps/freeglut-source" \
    -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_REPLACE_GLUT=ON \
    -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF
build_dependency googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# --- the program and its unit tests
step "building the program and its tests"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$deps/freeglut;$deps/googletest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine_run.sh" \
    -DVORLIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out" -j "$jobs"
# A first run under Wine, which also sets up the Wine prefix that the tests share: CTest lists
# each test program's tests when it starts and gives that a few seconds only.
"$root/tests/windows/wine_run.sh" "$out/tests/clock_random_test.exe" --gtest_list_tests >/dev/null

# --- the zip: the program, the screensaver, a README for Windows users, Vorlin's and freeglut's
# licences
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=vorlin-$version-windows-x86_64
stage=$out/zip/$name
rm -rf "$out/zip" "$out/$name.zip"
mkdir -p "$stage"
cp "$out/vorlin.exe" "$out/vorlin.scr" "$stage/"
# Windows users read text files in Notepad: CRLF line ends.
sed 's/$/\r/' "$root/data/windows/README.txt" >"$stage/README.txt"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
sed 's/$/\r/' "$deps/freeglut-source/COPYING" >"$stage/FREEGLUT-LICENSE.txt"
# The same bytes from every build of a commit: every member's mode fixed, its time
# SOURCE_DATE_EPOCH (the commit's time unless the builder gives one) written in UTC, since zip
# keeps local times, and the members added in one order, without zip's extra fields.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
chmod 755 "$stage"
chmod 644 "$stage"/*
chmod 755 "$stage"/*.exe "$stage"/*.scr
if [ -n "$epoch" ]; then
    touch -d "@$epoch" "$stage" "$stage"/*
fi
(cd "$out/zip" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$out/$name.zip")
rm -rf "$out/zip"
step "wrote $out/vorlin.exe ($(stat -c %s "$out/vorlin.exe") bytes)," \
    "$out/vorlin.scr ($(stat -c %s "$out/vorlin.scr") bytes) and $out/$name.zip"

# shellcheck shell=bash
# What the Windows build needs before it builds the program: its Debian packages, freeglut's
# source (Debian's own source package) and the two libraries it links statically, freeglut and
# GoogleTest, built with the mingw-w64 toolchain and kept in a folder of their own. Source this
# file after lib/system_packages.sh.

# The build's and the Windows tests' needs, as missing_packages takes them (for the scripts that
# source this file).
# shellcheck disable=SC2034
windows_build_needs=(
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
    # the installer
    wixl:wixl
    msiinfo:msitools
    faketime:faketime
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

# fetch_freeglut_source DEPS: Debian's freeglut 3.4 source in DEPS/freeglut-source, through a
# private apt configuration: deb-src lines for the Debian archives the machine already uses,
# with their own lists and cache under DEPS/apt. Nothing of the machine's apt state changes.
fetch_freeglut_source() {
    local deps=$1 apt=$1/apt source
    rm -rf "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download" "$apt/no-parts"
    _debian_archives() {
        # shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
        apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
            'Origin: Debian' 'Created-By: Packages' | sort -u
    }
    if [ -z "$(_debian_archives)" ] && [ "$(id -u)" -eq 0 ]; then
        apt-get update -qq  # a machine whose package lists were never fetched
    fi
    _debian_archives | while read -r uri release component; do
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
    done >"$apt/sources.list"
    [ -s "$apt/sources.list" ] || {
        echo "found no Debian archive in the machine's apt sources" >&2
        return 1
    }
    cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/no-parts";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
CONF
    APT_CONFIG=$apt/apt.conf apt-get update -qq || return 1
    (cd "$apt/download" && APT_CONFIG=$apt/apt.conf apt-get source -qq freeglut >/dev/null) || return 1
    source=$(find "$apt/download" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-3.4*' | head -n 1)
    [ -n "$source" ] || {
        echo "Debian's freeglut source is not 3.4: $(ls "$apt/download")" >&2
        return 1
    }
    rm -rf "$deps/freeglut-source"
    mv "$source" "$deps/freeglut-source"
    rm -rf "$apt"
}

# build_windows_dependency DEPS TOOLCHAIN NAME SOURCE CMAKE_OPTION...: the library NAME built
# from SOURCE and installed into DEPS/NAME, unless it is there already from the same recipe (the
# toolchain file and the options); its log in DEPS/NAME.log.
build_windows_dependency() {
    local deps=$1 toolchain=$2 name=$3 source=$4
    shift 4
    local key jobs
    key=$({ cat "$toolchain"; echo "$*"; } | sha256sum | cut -d' ' -f1)
    if [ -f "$deps/$name/built" ] && [ "$(cat "$deps/$name/built")" = "$key" ]; then
        echo "$name: cached in $deps/$name"
        return 0
    fi
    jobs=$(nproc 2>/dev/null || echo 2)
    echo "building $name"
    rm -rf "$deps/${name:?}-build" "$deps/${name:?}"
    cmake -S "$source" -B "$deps/$name-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/$name" "$@" >"$deps/$name.log" 2>&1 &&
        cmake --build "$deps/$name-build" -j "$jobs" >>"$deps/$name.log" 2>&1 &&
        cmake --install "$deps/$name-build" >>"$deps/$name.log" 2>&1 || {
        tail -n 30 "$deps/$name.log" >&2
        echo "building $name failed; the whole log is $deps/$name.log" >&2
        return 1
    }
    echo "$key" >"$deps/$name/built"
    rm -rf "$deps/$name-build"
}

# windows_dependencies DEPS TOOLCHAIN: freeglut's source fetched once, and both libraries.
windows_dependencies() {
    local deps=$1 toolchain=$2
    mkdir -p "$deps"
    if [ ! -f "$deps/freeglut-source/CMakeLists.txt" ]; then
        echo "fetching freeglut's source with apt-get source"
        fetch_freeglut_source "$deps" || return 1
    fi
    # The static library only, installing GL/glut.h (on Windows freeglut installs just its own
    # headers by default). Users of the header get FREEGLUT_STATIC from freeglut's CMake package.
    build_windows_dependency "$deps" "$toolchain" freeglut "$deps/freeglut-source" \
        -DFREEGLUT_BUILD_STATIC_LIBS=ON -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_REPLACE_GLUT=ON \
        -DFREEGLUT_BUILD_DEMOS=OFF -DFREEGLUT_GLES=OFF || return 1
    build_windows_dependency "$deps" "$toolchain" googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
}

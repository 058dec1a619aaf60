#!/usr/bin/env bash
# The Debian package: its maintainer comes from the cache variable or the packager's DEBFULLNAME
# and DEBEMAIL; cpack builds it, Debian's lintian reports neither an error nor a warning,
# its control fields and contents are what a user's dpkg needs, its copyright file carries the
# licence of LICENSE, its Depends names the packages of the libraries the program, the
# screensaver and the Wayland front end link (the last no X library) and it suggests xscreensaver
# or MATE's screensaver; as root it is installed, the installed program and screensaver run in
# Xvfb and end on a key, XScreenSaver's daemon runs the installed screensaver as its one choice
# and it draws the ribbon, the installed Wayland front end runs under a headless sway, and the
# package is removed. (MATE's screensaver runs the theme in tests/x11/saver_mate_test.sh.)
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
# shellcheck source=../lib/xserver.sh
source "$(dirname "$0")/../lib/xserver.sh"
# shellcheck source=../lib/installed_files.sh
source "$(dirname "$0")/../lib/installed_files.sh"
source_dir=$1
build_dir=$2

require_tools cmake cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps dpkg-parsechangelog file objdump lintian hardening-check

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"
}
[ -f "$build_dir/CMakeCache.txt" ] || fail "no configured build at $build_dir"
# Configures SOURCE_DIR into FOLDER the way BUILD_DIR was, with the environment and options given
# after it, tests and benchmarks left out: configure FOLDER [NAME=VALUE...] [-DOPTION...].
configure() {
    local folder=$1 environment=()
    shift
    while [ $# -gt 0 ] && [[ $1 == *=* ]] && [[ $1 != -D* ]]; do
        environment+=("$1")
        shift
    done
    env -u DEBFULLNAME -u DEBEMAIL "${environment[@]}" cmake -S "$source_dir" -B "$folder" \
        -G "$(cache_value CMAKE_GENERATOR)" -DCMAKE_CXX_COMPILER="$(cache_value CMAKE_CXX_COMPILER)" \
        -DCMAKE_BUILD_TYPE="$(cache_value CMAKE_BUILD_TYPE)" -DVORLIN_BUILD_TESTS=OFF \
        -DVORLIN_BUILD_BENCHMARKS=OFF "$@" >"$WORK/configure.log" 2>&1 ||
        fail "configuring $folder failed: $(tail -n 10 "$WORK/configure.log")"
}

# --- the maintainer: the cache variable, else DEBFULLNAME and DEBEMAIL as Debian's packaging
# tools read them, else a name alone; in the package's field and in its changelog
maintainer_of() {
    sed -n 's/^set(CPACK_DEBIAN_PACKAGE_MAINTAINER "\(.*\)")$/\1/p' "$1/CPackConfig.cmake"
}
while IFS='|' read -r full_name mail cache expected; do
    configure "$WORK/maintainer" ${full_name:+"DEBFULLNAME=$full_name"} ${mail:+"DEBEMAIL=$mail"} \
        -DVORLIN_PACKAGE_MAINTAINER="$cache"
    [ "$(maintainer_of "$WORK/maintainer")" = "$expected" ] ||
        fail "DEBFULLNAME \"$full_name\", DEBEMAIL \"$mail\", cache \"$cache\": the maintainer is \"$(maintainer_of "$WORK/maintainer")\", expected \"$expected\""
    # The trailer line itself: dpkg-parsechangelog reads no maintainer without an address.
    changelog_maintainer=$(sed -n 's/^ -- \(.*\)  [A-Z][a-z][a-z], .*$/\1/p' "$WORK/maintainer/data/changelog")
    [ "$changelog_maintainer" = "$expected" ] ||
        fail "the changelog names \"$changelog_maintainer\" where the package names \"$expected\""
    echo "DEBFULLNAME \"$full_name\", DEBEMAIL \"$mail\", cache \"$cache\": $expected"
done <<'ROWS'
|||Vorlin developers
Ada Packager|ada@example.org||Ada Packager <ada@example.org>
|Bea Builder <bea@example.org>||Bea Builder <bea@example.org>
Ada Packager|Bea Builder <bea@example.org>||Ada Packager <bea@example.org>
|ada@example.org||Vorlin developers <ada@example.org>
Ada Packager|||Ada Packager
Ada Packager|ada@example.org|Keeper <keeper@example.org>|Keeper <keeper@example.org>
ROWS
pass "the maintainer: the cache variable first, then DEBFULLNAME and DEBEMAIL, then Vorlin developers"

# A packager's plain build: DEBFULLNAME and DEBEMAIL set, nothing given to CMake, and lintian
# finds nothing to report.
maintainer="Ada Packager <ada@example.org>"
configure "$WORK/build" "DEBFULLNAME=Ada Packager" "DEBEMAIL=ada@example.org"
cmake --build "$WORK/build" --target vorlin vorlin-saver vorlin-wayland >"$WORK/build.log" 2>&1 ||
    fail "building the package's program failed: $(tail -n 10 "$WORK/build.log")"

version=$(cache_value CMAKE_PROJECT_VERSION)
[ -n "$version" ] || fail "no project version in $build_dir/CMakeCache.txt"
architecture=$(dpkg --print-architecture)

cpack --config "$WORK/build/CPackConfig.cmake" -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 10 "$WORK/cpack.log")"
package=$WORK/package/vorlin_${version}_${architecture}.deb
built=$(find "$WORK/package" -maxdepth 1 -name '*.deb' -printf '%f ')
[ "$built" = "vorlin_${version}_${architecture}.deb " ] ||
    fail "cpack built \"$built\", expected just vorlin_${version}_${architecture}.deb"
pass "cpack builds $(basename "$package")"

# --- Debian's checker: not one error, warning or remark of the info level (hardening, the
# compiler's .comment and the desktop entry's icon are among those)
lintian --fail-on error,warning,info --display-info "$package" >"$WORK/lintian.log" 2>"$WORK/lintian.err"
lintian_status=$?
complaints=$(grep -E '^(E|W|I): ' "$WORK/lintian.log" || true)
[ -z "$complaints" ] && [ "$lintian_status" -eq 0 ] ||
    fail "lintian (status $lintian_status) reports:
$complaints$(grep -v 'root privileges' "$WORK/lintian.err" | head -n 5)"
pass "lintian: no error, no warning, no remark of the info level"

# --- control fields
field() {
    dpkg-deb --field "$package" "$1"
}
for expected in "Package=vorlin" "Version=$version" "Architecture=$architecture" "Section=x11" \
    "Priority=optional" "Suggests=xscreensaver | mate-screensaver"; do
    name=${expected%%=*}
    value=$(field "$name")
    [ "$value" = "${expected#*=}" ] || fail "field $name is \"$value\", expected \"${expected#*=}\""
done
[ "$(field Maintainer)" = "$maintainer" ] ||
    fail "Maintainer is \"$(field Maintainer)\", not the packager's: $maintainer"
description=$(field Description)
synopsis=$(head -n 1 <<<"$description")
if [ -z "$synopsis" ] || [ ${#synopsis} -gt 80 ]; then
    fail "the description's first line is empty or too long: $synopsis"
fi
[ "$(wc -l <<<"$description")" -ge 2 ] || fail "the description has no long text after \"$synopsis\""
if awk 'length > 80' <<<"$description" | grep -q .; then
    fail "description lines longer than 80 columns: $(awk 'length > 80' <<<"$description")"
fi
pass "fields: vorlin $version $architecture, section x11, suggests xscreensaver | mate-screensaver, maintainer $maintainer"

# --- contents: exactly these files, owned by root, with the modes a system install has
dpkg-deb --contents "$package" >"$WORK/contents" || fail "dpkg-deb cannot list the package"
# What `cmake --install` puts under /usr, and the package's copyright file and changelog.
listing=$(awk '$1 !~ /^d/ {print $1, substr($6, 2)}' "$WORK/contents" | file_modes)
expect_files "the package" "$listing" libexec "644 /usr/share/doc/vorlin/changelog.gz
644 /usr/share/doc/vorlin/copyright"
not_root=$(awk '$1 !~ /^d/ && $2 != "root/root"' "$WORK/contents")
[ -z "$not_root" ] || fail "files of the package not owned by root/root: $not_root"
bad_directories=$(awk '$1 ~ /^d/ && ($1 != "drwxr-xr-x" || $2 != "root/root")' "$WORK/contents")
[ -z "$bad_directories" ] || fail "directories with other modes or owners: $bad_directories"

dpkg-deb -x "$package" "$WORK/extracted" || fail "dpkg-deb cannot unpack the package"
zcat "$WORK/extracted/usr/share/man/man6/vorlin.6.gz" | cmp -s - "$source_dir/data/vorlin.6" ||
    fail "the packaged manual page, uncompressed, differs from data/vorlin.6"
cmp -s "$WORK/extracted/usr/share/applications/vorlin.desktop" "$source_dir/data/vorlin.desktop" ||
    fail "the packaged desktop entry differs from data/vorlin.desktop"
zcat "$WORK/extracted/usr/share/man/man6/vorlin-saver.6x.gz" | cmp -s - "$source_dir/data/vorlin-saver.6x" ||
    fail "the packaged screensaver page, uncompressed, differs from data/vorlin-saver.6x"
cmp -s "$WORK/extracted/usr/share/xscreensaver/config/vorlin.xml" "$source_dir/data/vorlin.xml" ||
    fail "the packaged settings description differs from data/vorlin.xml"
zcat "$WORK/extracted/usr/share/man/man6/vorlin-wayland.6.gz" | cmp -s - "$source_dir/data/vorlin-wayland.6" ||
    fail "the packaged Wayland page, uncompressed, differs from data/vorlin-wayland.6"
grep -qxF 'Exec=/usr/libexec/xscreensaver/vorlin --root' "$WORK/extracted/usr/share/applications/screensavers/vorlin.desktop" ||
    fail "the packaged MATE theme does not run /usr/libexec/xscreensaver/vorlin --root"
packaged_binary=$WORK/extracted/usr/bin/vorlin
packaged_saver=$WORK/extracted/usr/libexec/xscreensaver/vorlin
packaged_wayland=$WORK/extracted/usr/bin/vorlin-wayland
for binary in "$packaged_binary" "$packaged_saver" "$packaged_wayland"; do
    binary_type=$(file -b "$binary")
    [[ $binary_type == ELF*", stripped"* ]] || fail "${binary#"$WORK/extracted"} is not a stripped ELF file: $binary_type"
done
# Hardened as Debian's build flags harden: nothing but the control-flow check (which Debian 12's
# C library cannot pass) missing.
expect_hardened "the package" "$WORK/extracted" libexec
# Debian's packages ship no compiler identification.
for binary in "$packaged_binary" "$packaged_saver" "$packaged_wayland"; do
    ! objdump -h "$binary" | grep -qw '\.comment' || fail "${binary#"$WORK/extracted"} has a .comment section"
done
pass "contents: the files of installed_files.txt (the programs stripped, hardened, without .comment), changelog and copyright, root-owned"

# --- changelog and copyright
doc=$WORK/extracted/usr/share/doc/vorlin
zcat "$doc/changelog.gz" >"$WORK/changelog" || fail "changelog.gz is not gzip data"
for expected in "Version=$version" "Maintainer=$maintainer" "Source=vorlin"; do
    name=${expected%%=*}
    value=$(dpkg-parsechangelog -l "$WORK/changelog" -S "$name" 2>"$WORK/changelog.err")
    [ "$value" = "${expected#*=}" ] || fail "the changelog's $name is \"$value\", expected \"${expected#*=}\""
    [ ! -s "$WORK/changelog.err" ] || fail "dpkg-parsechangelog: $(head -n 3 "$WORK/changelog.err")"
done
pass "changelog: its latest entry is vorlin $version by $maintainer"
# The licence text of the copyright file, its one-space indent and " ." blank lines undone, is
# the text of LICENSE from its first sentence on; the copyright line names the same holder.
licence_text=$(awk '/^License: Expat$/ && ++paragraphs == 2 { inside = 1; next }
    inside && /^ / { line = substr($0, 2); print (line == "." ? "" : line); next }
    inside { exit }' "$doc/copyright")
expected_text=$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE")
[ -n "$expected_text" ] || fail "LICENSE has no licence terms"
[ "$licence_text" = "$expected_text" ] || fail "the copyright file's Expat text differs from LICENSE:
$(diff <(echo "$expected_text") <(echo "$licence_text") | head -n 10)"
holder=$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")
grep -qxF "Copyright: $holder" "$doc/copyright" || fail "the copyright file does not say Copyright: $holder"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format: $(head -n 1 "$doc/copyright")"
pass "copyright: machine-readable, Expat (MIT) with the text of LICENSE, $holder"

# --- Depends: computed from the libraries the program links
depends=$(field Depends)
[ -n "$depends" ] || fail "the package has no Depends"
# One package name per line, alternatives and version constraints dropped.
depends_names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g; s/:.*//' | grep -v '^$')
depends_on() {
    grep -qxF -- "$1" <<<"$depends_names"
}
depends_on_matching() {
    grep -qxE -- "$1" <<<"$depends_names"
}
# dpkg-shlibdeps writes the lowest version that has every symbol used; a hand-written list rarely does.
[[ $depends =~ (^|,\ )libc6\ \(\>=\ [0-9][^\)]*\) ]] || fail "Depends has no versioned libc6: $depends"
depends_on_matching 'libglut[0-9.]*' || fail "Depends names no freeglut library package: $depends"
depends_on libopengl0 || depends_on libgl1 || fail "Depends names neither libopengl0 nor libgl1: $depends"
if grep -q -- '-dev$' <<<"$depends_names"; then
    fail "Depends names development packages: $depends"
fi
depends_on libx11-6 || fail "Depends does not name libx11-6, which the screensaver links: $depends"
# The Wayland front end's libraries are named as dependencies of their own, and it links no X
# library (nor libGL, which would bring GLX and Xlib).
for library in libwayland-client0 libwayland-egl1 libwayland-cursor0 libxkbcommon0 libegl1; do
    depends_on "$library" || fail "Depends does not name $library, which vorlin-wayland links: $depends"
done
wayland_needed=$(objdump -p "$packaged_wayland" | awk '$1 == "NEEDED" {print $2}')
if grep -qE '^lib(X11|xcb|GLX|GL)\.so' <<<"$wayland_needed"; then
    fail "vorlin-wayland links an X library: $(tr '\n' ' ' <<<"$wayland_needed")"
fi
# Every library the packaged program and screensaver need is provided by a package that Depends
# names.
needed=$(objdump -p "$packaged_binary" "$packaged_saver" "$packaged_wayland" | awk '$1 == "NEEDED" {print $2}' |
    LC_ALL=C sort -u)
[ -n "$needed" ] || fail "objdump finds no NEEDED library in the packaged programs"
for soname in $needed; do
    [[ $soname == ld-linux* ]] && continue
    owners=$(dpkg -S "*/$soname" 2>/dev/null | sed 's/: .*//' | tr ',' '\n' | sed 's/[[:space:]]//g; s/:.*//' |
        LC_ALL=C sort -u)
    [ -n "$owners" ] || fail "no installed package provides $soname, which the program links"
    covered=""
    for owner in $owners; do
        depends_on "$owner" && covered=$owner
    done
    [ -n "$covered" ] || fail "the program links $soname (from $(tr '\n' ' ' <<<"$owners")) but Depends is: $depends"
done
pass "Depends, computed: $depends"
pass "every linked library is covered: $(tr '\n' ' ' <<<"$needed")"

# --- installed on this machine: only as root, and only where no vorlin is installed already
if [ "$(id -u)" -ne 0 ]; then
    [ "${CI:-}" = "true" ] && fail "CI must run as root, to install the package"
    echo "SKIP: the package was built and checked; installing it needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' vorlin 2>/dev/null | grep -qv 'not-installed'; then
    [ "${CI:-}" = "true" ] && fail "a vorlin package is installed already"
    echo "SKIP: a vorlin package is installed on this machine already; this test leaves it alone"
    exit 77
fi
for path in /usr/bin/vorlin /usr/bin/vorlin-wayland /usr/libexec/xscreensaver/vorlin; do
    if [ -e "$path" ]; then
        [ "${CI:-}" = "true" ] && fail "$path exists already"
        echo "SKIP: $path exists and belongs to no package; this test will not overwrite it"
        exit 77
    fi
done

require_tools xscreensaver xscreensaver-command setpriv pgrep xwininfo convert
# shellcheck source=../lib/xscreensaver_daemon.sh
source "$(dirname "$0")/../lib/xscreensaver_daemon.sh"
xserver_start

# From here on the package is removed again however the test ends; the window test's cleanup
# first ends the program and the X server.
package_installed=""
remove_package() {
    [ -n "$package_installed" ] || return 0
    if ! dpkg --remove vorlin >/dev/null 2>&1; then
        echo "FAIL: dpkg --remove vorlin failed; remove the package by hand" >&2
        return 1
    fi
}
trap '_cleanup; remove_package || exit 1' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

installed_paths=$(awk '{print $2}' <<<"$listing")
package_installed=yes
dpkg --install "$package" >"$WORK/dpkg.log" 2>&1 || fail "dpkg --install failed: $(tail -n 10 "$WORK/dpkg.log")"
[ "$(dpkg-query -W -f='${Status}' vorlin)" = "install ok installed" ] ||
    fail "after dpkg --install vorlin is \"$(dpkg-query -W -f='${Status}' vorlin)\""
for path in $installed_paths; do
    dpkg-query -L vorlin | grep -qx "$path" || fail "dpkg does not list $path as vorlin's"
    if [ ! -e "$path" ]; then
        # Minimal container images tell dpkg to leave out manual pages and documents.
        top=$(cut -d/ -f1-4 <<<"$path")
        if [[ $top == /usr/share/man || $top == /usr/share/doc ]] && grep -qs "^path-exclude=$top" /etc/dpkg/dpkg.cfg.d/*; then
            echo "note: $path is left out by a path-exclude in /etc/dpkg/dpkg.cfg.d"
            continue
        fi
        fail "$path is missing after the install"
    fi
done
[ "$(command -v vorlin)" = /usr/bin/vorlin ] || fail "vorlin on PATH is \"$(command -v vorlin)\", not /usr/bin/vorlin"
pass "dpkg installs vorlin $version; /usr/bin/vorlin is on PATH"

# The installed program, with a toolkit option as the manual page describes: the toolkit takes
# -geometry, a character key ends the program with status 0, and it prints nothing.
program_start /usr/bin/vorlin -geometry 400x200
window_wait
geometry=$(window_size "$WINDOW")
[ "$geometry" = 400x200 ] || fail "with -geometry 400x200 the window is $geometry"
sleep 0.5
program_running || fail "the installed program ended before a key was pressed"
quit_with_key "$WINDOW" x
pass "the installed program opens a 400x200 window with -geometry and ends with status 0 on a key"

# The installed screensaver, where the daemon finds it, in a window of its own.
program_start /usr/libexec/xscreensaver/vorlin
window_wait
sleep 0.5
program_running || fail "the installed screensaver ended before a key was pressed"
quit_with_key "$WINDOW" x
pass "the installed screensaver opens its window titled Vorlin and ends with status 0 on a key"

# Turned on as its manual page says: the one line under "programs:" names it "vorlin", which the
# daemon finds in /usr/libexec/xscreensaver ahead of the program /usr/bin/vorlin on its PATH.
daemon_start "$WORK/daemon-home" "GL: vorlin --root"
daemon_command -select 1
hack=""
for _ in $(seq 50); do
    for pid in $(daemon_children); do
        [ "$(readlink "/proc/$pid/exe")" = /usr/libexec/xscreensaver/vorlin ] && hack=$pid
    done
    [ -n "$hack" ] && break
    sleep 0.1
done
[ -n "$hack" ] || fail "the daemon runs no /usr/libexec/xscreensaver/vorlin 5 s after -select 1: $(tail -n 5 "$WORK/daemon.err")"
wait_for_pink_on_black 30 screenshot "$(root_window)" "$WORK/daemon.png" 1280 1024 500
daemon_command -deactivate
for _ in $(seq 50); do
    process_running "$hack" || break
    sleep 0.1
done
! process_running "$hack" || fail "the screensaver still runs 5 s after -deactivate"
daemon_exit
pass "with \"GL: vorlin --root\" under programs:, the daemon runs the installed screensaver, which draws the ribbon and ends on -deactivate"

# The installed Wayland front end, on the PATH, in a window under a headless sway of its own: a
# key that types a character ends it with status 0.
require_tools sway swaymsg wtype jq
# shellcheck source=../lib/sway.sh
source "$(dirname "$0")/../lib/sway.sh"
[ "$(command -v vorlin-wayland)" = /usr/bin/vorlin-wayland ] ||
    fail "vorlin-wayland on PATH is \"$(command -v vorlin-wayland)\", not /usr/bin/vorlin-wayland"
sway_start 1
program_start vorlin-wayland
sway_view_wait app_id vorlin >/dev/null
sleep 0.5
program_running || fail "the installed vorlin-wayland ended before a key was pressed"
sway_keys q
expect_program_end 3 0 "the key q"
sway_stop
pass "the installed vorlin-wayland, on PATH, opens its window under sway and ends with status 0 on a key"

dpkg --remove vorlin >"$WORK/dpkg.log" 2>&1 || fail "dpkg --remove failed: $(tail -n 10 "$WORK/dpkg.log")"
package_installed=""
status=$(dpkg-query -W -f='${Status}' vorlin 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] || fail "after dpkg --remove vorlin is \"$status\""
for path in $installed_paths; do
    [ ! -e "$path" ] || fail "$path is still there after dpkg --remove"
done
pass "dpkg --remove takes every file away again"

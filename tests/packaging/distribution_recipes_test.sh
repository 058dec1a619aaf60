#!/usr/bin/env bash
# The recipes for Arch Linux (packaging/arch/PKGBUILD) and for RPM (packaging/rpm/vorlin.spec),
# each built here from a release archive of the tree (without debian/) with that distribution's
# own compiler flags and debug packages: makepkg as an unprivileged user with Arch's flags and
# its debug option; rpmbuild with Fedora's flags, CMake macros and debuginfo and debugsource
# packages (packaging/rpm/fedora.macros), and rpmlint. Each runs the unit tests (check(),
# %check); each package holds the files that `cmake --install` installs (XScreenSaver's programs
# where that distribution keeps them) and the licence, and its programs have every protection
# hardening-check knows but the control-flow one; the Arch package depends on what its programs
# link; each debug package holds the sources its debug information names.
# Usage: distribution_recipes_test.sh SOURCE_DIR BUILD_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
# shellcheck source=../../lib/installed_files.sh
source "$(dirname "$0")/../../lib/installed_files.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2

require_tools makepkg bsdtar fakeroot rpmbuild rpmlint rpm2cpio cpio hardening-check git setpriv readelf debugedit eu-strip
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build_dir/CMakeCache.txt"

# The release archive both recipes start from: vorlin-VERSION/ and the tree's files, as
# tools/release.sh makes it (no debian/).
copy_source_tree "$source_dir" "$WORK/release/vorlin-$version" || fail "cannot copy the source tree"
archive=vorlin-$version.tar.gz
tar -C "$WORK/release" --exclude=.git --exclude="vorlin-$version/debian" -czf "$WORK/$archive" "vorlin-$version" ||
    fail "cannot make $archive"

# The libraries that the programs of a package unpacked in ROOT link, with LIBEXEC as
# XScreenSaver's parent folder: one soname a line.
linked_libraries() {
    local root=$1 libexec=$2 program
    for program in $(awk '$1 == 755 {print $2}' <<<"$installed_list" | sed "s|^libexec/|$libexec/|"); do
        readelf -d "$root/usr/$program"
    done | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u
}

# The sources under FOLDER (a distribution's place for debug sources) that the debug information
# in ROOT/usr/lib/debug names, one absolute path a line.
debug_sources() {
    local root=$1 folder=$2
    find "$root/usr/lib/debug" -name '*.debug' -type f -print0 |
        xargs -0 -r readelf --debug-dump=info 2>/dev/null |
        sed -n 's/.*DW_AT_name .*: \(\/.*\.cpp\)$/\1/p' | grep "^$folder/" | sort -u
}

# Fails unless the debug information in ROOT names at least ten sources under FOLDER and ROOT
# holds each of them; WHAT names the package. Prints how many.
expect_debug_sources() {
    local what=$1 root=$2 folder=$3 named file
    named=$(debug_sources "$root" "$folder")
    [ "$(grep -c . <<<"$named")" -ge 10 ] ||
        fail "$what: its debug information names $(grep -c . <<<"$named") sources under $folder"
    while read -r file; do
        [ -f "$root$file" ] || fail "$what lacks $file, which its debug information names"
    done <<<"$named"
    grep -c . <<<"$named"
}

# --- Arch Linux. makepkg refuses to run as root: as root it runs as nobody, in a folder of
# nobody's. Debian's makepkg has no pacman to ask for the dependencies (--nodeps), and its
# makepkg.conf gives no compiler flags: the build here takes Arch's settings
# (packaging/arch/makepkg-arch.conf), its debug packages and LTO among them.
arch=$WORK/arch
mkdir -p "$arch"
cp "$source_dir/packaging/arch/PKGBUILD" "$WORK/$archive" "$arch/"
cat /etc/makepkg.conf "$source_dir/packaging/arch/makepkg-arch.conf" >"$arch/makepkg.conf"
as_builder=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    chown -R nobody:nogroup "$arch"
    as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
(cd "$arch" && "${as_builder[@]}" env HOME="$arch" PACMAN=true makepkg --config "$arch/makepkg.conf" --nodeps \
    --noconfirm) >"$WORK/makepkg.log" 2>&1 || fail "makepkg failed: $(tail -n 20 "$WORK/makepkg.log")"
arch_package=$arch/vorlin-$version-1-x86_64.pkg.tar.gz
[ -f "$arch_package" ] || fail "makepkg wrote no $(basename "$arch_package"): $(ls "$arch")"
grep -qE '100% tests passed, 0 tests failed out of [1-9]' "$WORK/makepkg.log" ||
    fail "check() ran no unit tests: $(grep -E 'tests passed|check\(\)' "$WORK/makepkg.log")"
listing=$(bsdtar -tvf "$arch_package" | awk '$1 !~ /^d/ && $9 !~ /^\./ {print $1, "/" $9}' | file_modes)
expect_files "the Arch package" "$listing" lib "644 /usr/share/licenses/vorlin/LICENSE"
mkdir -p "$WORK/arch-files" && bsdtar -xf "$arch_package" -C "$WORK/arch-files" || fail "bsdtar cannot unpack the Arch package"
grep -qxF 'Exec=/usr/lib/xscreensaver/vorlin --root' "$WORK/arch-files/usr/share/applications/screensavers/vorlin.desktop" ||
    fail "the Arch package's MATE theme does not run /usr/lib/xscreensaver/vorlin --root"
for expected in "pkgname = vorlin" "pkgver = $version-1" "license = MIT"; do
    grep -qxF "$expected" "$WORK/arch-files/.PKGINFO" || fail "the Arch package's .PKGINFO has no line \"$expected\""
done
expect_hardened "the Arch package" "$WORK/arch-files" lib
# Its dependencies: the Arch packages of the libraries its programs link, no more, no fewer.
linked=$(linked_libraries "$WORK/arch-files" lib)
arch_wanted=$(while read -r library; do
    case $library in
    libglut.so*) echo freeglut ;;
    libGLU.so*) echo glu ;;
    libGL.so* | libOpenGL.so* | libGLX.so* | libEGL.so*) echo libglvnd ;;
    libX11.so*) echo libx11 ;;
    libXext.so*) echo libxext ;;
    libXinerama.so*) echo libxinerama ;;
    libXrandr.so*) echo libxrandr ;;
    libXss.so*) echo libxss ;;
    libdbus-1.so*) echo dbus ;;
    libwayland-*) echo wayland ;;
    libxkbcommon.so*) echo libxkbcommon ;;
    libc.so* | libm.so*) echo glibc ;;
    libstdc++.so* | libgcc_s.so*) echo gcc-libs ;;
    *) echo "unknown($library)" ;;
    esac
done <<<"$linked" | sort -u)
arch_depends=$(sed -n 's/^depend = //p' "$WORK/arch-files/.PKGINFO" | sort -u)
[ "$arch_depends" = "$arch_wanted" ] || fail "the Arch package depends on: $(paste -sd' ' <<<"$arch_depends")
its programs link $(paste -sd' ' <<<"$linked"), of the Arch packages $(paste -sd' ' <<<"$arch_wanted")"
# The debug package: its debug information names the sources where Arch's debug packages keep
# them, /usr/src/debug/vorlin/, each a file of the release archive (Debian's makepkg 6.0.2
# copies no source into the package where its own prefix map has already rewritten the paths,
# for any project, so the files themselves are not looked for here).
arch_debug=$arch/vorlin-debug-$version-1-x86_64.pkg.tar.gz
[ -f "$arch_debug" ] || fail "makepkg wrote no debug package: $(ls "$arch")"
mkdir -p "$WORK/arch-debug" && bsdtar -xf "$arch_debug" -C "$WORK/arch-debug" || fail "bsdtar cannot unpack $arch_debug"
named=$(debug_sources "$WORK/arch-debug" /usr/src/debug/vorlin)
[ "$(grep -c . <<<"$named")" -ge 10 ] ||
    fail "the Arch debug package's debug information names $(grep -c . <<<"$named") sources under /usr/src/debug/vorlin: $(find "$WORK/arch-debug" -name '*.debug' -print0 | xargs -0 readelf --debug-dump=info | grep -m 5 DW_AT_name)"
while read -r file; do
    [ -f "$WORK/release/${file#/usr/src/debug/vorlin/}" ] || fail "the debug information names $file, which is no file of the archive"
done <<<"$named"
arch_sources=$(grep -c . <<<"$named")
pass "makepkg${as_builder[*]:+ as nobody} with Arch's flags: $(basename "$arch_package"), the unit tests run by check(), the installed files with the screensaver in /usr/lib/xscreensaver and the licence in /usr/share/licenses, hardened, depending on $(paste -sd' ' <<<"$arch_depends"); the debug information in $(basename "$arch_debug") names its $arch_sources sources under /usr/src/debug/vorlin/vorlin-$version"

# --- RPM, as Fedora builds it (packaging/rpm/fedora.macros). The build dependencies are named
# as Fedora names them, which Debian's rpm database does not hold (--nodeps).
rpm_top=$WORK/rpm
mkdir -p "$rpm_top/SOURCES"
cp "$WORK/$archive" "$rpm_top/SOURCES/"
rpm_recipe=$source_dir/packaging/rpm/vorlin.spec
rpmbuild -ba --nodeps --load "$source_dir/packaging/rpm/fedora.macros" --define "_topdir $rpm_top" "$rpm_recipe" >"$WORK/rpmbuild.log" 2>&1 ||
    fail "rpmbuild failed: $(tail -n 20 "$WORK/rpmbuild.log")"
rpm_package=$rpm_top/RPMS/x86_64/vorlin-$version-1.x86_64.rpm
source_package=$rpm_top/SRPMS/vorlin-$version-1.src.rpm
[ -f "$rpm_package" ] && [ -f "$source_package" ] ||
    fail "rpmbuild wrote no $(basename "$rpm_package") and $(basename "$source_package"): $(find "$rpm_top/RPMS" "$rpm_top/SRPMS" -type f)"
grep -qE '100% tests passed, 0 tests failed out of [1-9]' "$WORK/rpmbuild.log" ||
    fail "%check ran no unit tests: $(grep -E 'tests passed|%check' "$WORK/rpmbuild.log")"
[ "$(rpm -qpl "$source_package" | sort | paste -sd' ')" = "vorlin-$version.tar.gz vorlin.spec" ] ||
    fail "the source RPM holds: $(rpm -qpl "$source_package" | paste -sd' ')"
# Files only; the build-id links that rpm adds for debuggers left out; the licence folder is
# NAME on Fedora and NAME-VERSION with Debian's rpm macros.
listing=$(rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm_package" |
    awk '$1 !~ /^[dl]/ && $2 !~ /^\/usr\/lib\/\.build-id\// {print $1, $2}' | file_modes |
    sed "s|^644 /usr/share/licenses/vorlin-$version/LICENSE$|644 /usr/share/licenses/vorlin/LICENSE|")
expect_files "the RPM package" "$listing" libexec "644 /usr/share/licenses/vorlin/LICENSE"
mkdir -p "$WORK/rpm-files" && (cd "$WORK/rpm-files" && rpm2cpio "$rpm_package" | cpio -idm --quiet) ||
    fail "cannot unpack the RPM package"
grep -qxF 'Exec=/usr/libexec/xscreensaver/vorlin --root' "$WORK/rpm-files/usr/share/applications/screensavers/vorlin.desktop" ||
    fail "the RPM package's MATE theme does not run /usr/libexec/xscreensaver/vorlin --root"
expect_hardened "the RPM package" "$WORK/rpm-files" libexec
# Fedora's debuginfo and debugsource packages: the sources the debug information names are in
# the debugsource package (a build that maps the paths to "." leaves it empty, and rpmbuild stops).
debuginfo=$rpm_top/RPMS/x86_64/vorlin-debuginfo-$version-1.x86_64.rpm
debugsource=$rpm_top/RPMS/x86_64/vorlin-debugsource-$version-1.x86_64.rpm
[ -f "$debuginfo" ] && [ -f "$debugsource" ] ||
    fail "rpmbuild wrote no debuginfo and debugsource packages: $(ls "$rpm_top/RPMS/x86_64")"
mkdir -p "$WORK/rpm-debug" && (cd "$WORK/rpm-debug" && rpm2cpio "$debuginfo" | cpio -idm --quiet &&
    rpm2cpio "$debugsource" | cpio -idm --quiet) || fail "cannot unpack the debug packages"
rpm_sources=$(expect_debug_sources "the debugsource package" "$WORK/rpm-debug" "/usr/src/debug/vorlin-$version-1.x86_64") ||
    exit 1

# rpmlint with the conventions of Fedora, whose recipes these are, in place of those of Debian's
# rpmlint (openSUSE's): man pages compressed with gzip, SPDX licence names; unsigned, since
# signing is the distribution's; no Packager (its build system sets it), Group or BuildRoot tag
# (Fedora dropped both); and rpmlint 2.4 takes a manual page's section for its name
# (vorlin.6.gz counts as "6"), so it finds no page for any program.
cat >"$WORK/rpmlint.toml" <<'EOF'
CompressExtension = "gz"
ValidLicenses = ["MIT"]
Filters = ["no-signature", "no-packager-tag", "no-group-tag", "no-buildroot-tag", "no-manual-page-for-binary"]
EOF
rpmlint -c "$WORK/rpmlint.toml" "$rpm_package" "$source_package" "$rpm_recipe" >"$WORK/rpmlint.log" 2>&1 ||
    fail "rpmlint: $(grep -E ': (E|W): ' "$WORK/rpmlint.log")$(tail -n 3 "$WORK/rpmlint.log")"
summary=$(grep 'packages and .* specfiles checked' "$WORK/rpmlint.log" | sed 's/; has taken .*//')
[[ $summary == *" 0 errors, 0 warnings"* ]] || fail "rpmlint: $(grep -E ': (E|W): ' "$WORK/rpmlint.log") $summary"
pass "rpmbuild -ba with Fedora's flags and macros: $(basename "$rpm_package") and $(basename "$source_package") (the archive and vorlin.spec), the unit tests run by %check, the installed files with the screensaver in /usr/libexec/xscreensaver and the licence, hardened; the debugsource package holds the $rpm_sources sources the debug information names; rpmlint:${summary#*checked;}"

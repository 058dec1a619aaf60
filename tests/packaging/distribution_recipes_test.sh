#!/usr/bin/env bash
# The recipes for Arch Linux (packaging/arch/PKGBUILD) and for RPM (packaging/rpm/vorlin.recipe),
# each built here from a release archive of the tree: makepkg as an unprivileged user, rpmbuild
# and rpmlint. Each package holds the files that `cmake --install` installs (XScreenSaver's
# programs where that distribution keeps them) and the licence, and its programs have every
# protection hardening-check knows but the control-flow one.
# Usage: distribution_recipes_test.sh SOURCE_DIR BUILD_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
# shellcheck source=../../lib/installed_files.sh
source "$(dirname "$0")/../../lib/installed_files.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2

require_tools makepkg bsdtar fakeroot rpmbuild rpmlint rpm2cpio cpio hardening-check git setpriv
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build_dir/CMakeCache.txt"

# The release archive both recipes start from: vorlin-VERSION/ and the tree's files.
copy_source_tree "$source_dir" "$WORK/release/vorlin-$version" || fail "cannot copy the source tree"
archive=vorlin-$version.tar.gz
tar -C "$WORK/release" --exclude=.git -czf "$WORK/$archive" "vorlin-$version" || fail "cannot make $archive"

# --- Arch Linux. makepkg refuses to run as root: as root it runs as nobody, in a folder of
# nobody's. Debian's makepkg has no pacman to ask for the dependencies (--nodeps), and its
# makepkg.conf gives no compiler flags where Arch's gives its own: the build here has -O2 -g and
# the upstream build's hardening.
arch=$WORK/arch
mkdir -p "$arch"
cp "$source_dir/packaging/arch/PKGBUILD" "$WORK/$archive" "$arch/"
as_builder=()
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    chown -R nobody:nogroup "$arch"
    as_builder=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
(cd "$arch" && "${as_builder[@]}" env HOME="$arch" PACMAN=true CFLAGS="-O2 -g" CXXFLAGS="-O2 -g" \
    makepkg --nodeps --noconfirm) >"$WORK/makepkg.log" 2>&1 || fail "makepkg failed: $(tail -n 20 "$WORK/makepkg.log")"
arch_package=$arch/vorlin-$version-1-x86_64.pkg.tar.gz
[ -f "$arch_package" ] || fail "makepkg wrote no $(basename "$arch_package"): $(ls "$arch")"
listing=$(bsdtar -tvf "$arch_package" | awk '$1 !~ /^d/ && $9 !~ /^\./ {print $1, "/" $9}' | file_modes)
expect_files "the Arch package" "$listing" lib "644 /usr/share/licenses/vorlin/LICENSE"
mkdir -p "$WORK/arch-files" && bsdtar -xf "$arch_package" -C "$WORK/arch-files" || fail "bsdtar cannot unpack the Arch package"
grep -qxF 'Exec=/usr/lib/xscreensaver/vorlin --root' "$WORK/arch-files/usr/share/applications/screensavers/vorlin.desktop" ||
    fail "the Arch package's MATE theme does not run /usr/lib/xscreensaver/vorlin --root"
for expected in "pkgname = vorlin" "pkgver = $version-1" "license = MIT" "depend = freeglut"; do
    grep -qxF "$expected" "$WORK/arch-files/.PKGINFO" || fail "the Arch package's .PKGINFO has no line \"$expected\""
done
expect_hardened "the Arch package" "$WORK/arch-files" lib
pass "makepkg${as_builder[*]:+ as nobody}: $(basename "$arch_package"), the installed files with the screensaver in /usr/lib/xscreensaver and the licence in /usr/share/licenses, hardened"

# --- RPM. The build dependencies are named as Fedora names them, which Debian's rpm database
# does not hold (--nodeps).
rpm_top=$WORK/rpm
mkdir -p "$rpm_top/SOURCES"
cp "$WORK/$archive" "$rpm_top/SOURCES/"
rpmbuild -bb --nodeps --define "_topdir $rpm_top" "$source_dir/packaging/rpm/vorlin.recipe" >"$WORK/rpmbuild.log" 2>&1 ||
    fail "rpmbuild failed: $(tail -n 20 "$WORK/rpmbuild.log")"
rpm_package=$rpm_top/RPMS/x86_64/vorlin-$version-1.x86_64.rpm
[ -f "$rpm_package" ] || fail "rpmbuild wrote no $(basename "$rpm_package"): $(find "$rpm_top/RPMS" -type f)"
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

# rpmlint with the conventions of Fedora, whose recipes these are, in place of those of Debian's
# rpmlint (openSUSE's): man pages compressed with gzip, SPDX licence names; unsigned, since
# signing is the distribution's; no Packager (its build system sets it), Group or BuildRoot tag
# (Fedora dropped both); the binaries stripped of debug information only, since Debian's rpm
# makes no debuginfo package; and rpmlint 2.4 takes a manual page's section for its name
# (vorlin.6.gz counts as "6"), so it finds no page for any program.
cat >"$WORK/rpmlint.toml" <<'EOF'
CompressExtension = "gz"
ValidLicenses = ["MIT"]
Filters = ["no-signature", "no-packager-tag", "no-group-tag", "no-buildroot-tag",
           "unstripped-binary-or-object", "no-manual-page-for-binary"]
EOF
# rpmlint takes a file for a recipe only by the suffix RPM's tools give recipes, so it reads a
# copy named that way.
rpmlint_recipe=$rpm_top/SPECS/vorlin.spec
mkdir -p "$rpm_top/SPECS" && cp "$source_dir/packaging/rpm/vorlin.recipe" "$rpmlint_recipe"
rpmlint -c "$WORK/rpmlint.toml" "$rpm_package" "$rpmlint_recipe" >"$WORK/rpmlint.log" 2>&1 ||
    fail "rpmlint: $(grep -E ': (E|W): ' "$WORK/rpmlint.log")$(tail -n 3 "$WORK/rpmlint.log")"
summary=$(grep 'packages and .* specfiles checked' "$WORK/rpmlint.log" | sed 's/; has taken .*//')
[[ $summary == *" 0 errors, 0 warnings"* ]] || fail "rpmlint: $(grep -E ': (E|W): ' "$WORK/rpmlint.log") $summary"
pass "rpmbuild: $(basename "$rpm_package"), the installed files with the screensaver in /usr/libexec/xscreensaver and the licence; hardened; rpmlint:${summary#*checked;}"

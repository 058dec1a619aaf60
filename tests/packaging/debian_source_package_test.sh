#!/usr/bin/env bash
# The Debian source package: with the upstream archive (as tools/release.sh makes it, without
# debian/) as its .orig.tar.gz, debian/ builds with `dpkg-buildpackage -us -uc` (source and
# binaries) from Debian's build dependencies alone, with no network, and dh_auto_test runs the
# unit tests; lintian reports no error and no warning on the source package and the binaries
# (its remarks of the info level are printed); the package holds the files that
# `cmake --install` installs, with debhelper's copyright and changelog, and its programs have
# every protection hardening-check knows but the control-flow one; debian/copyright is the one
# CMake makes from LICENSE.
# Usage: debian_source_package_test.sh SOURCE_DIR BUILD_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
# shellcheck source=../../lib/installed_files.sh
source "$(dirname "$0")/../../lib/installed_files.sh"
source_dir=$(cd "$1" && pwd)
build_dir=$2

require_tools dpkg-buildpackage dpkg-checkbuilddeps dpkg-parsechangelog dh lintian hardening-check dpkg-deb git
cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"
}
version=$(cache_value CMAKE_PROJECT_VERSION)
[ -n "$version" ] || fail "no project version in $build_dir/CMakeCache.txt"

# --- the source: the fields a packager and Debian's tools read
changelog_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "${changelog_version%-*}" = "$version" ] ||
    fail "debian/changelog is at $changelog_version, the project at $version"
[ "$(cat "$source_dir/debian/source/format")" = "3.0 (quilt)" ] || fail "debian/source/format is not 3.0 (quilt)"
for expected in 'Rules-Requires-Root: no' ' debhelper-compat (= 13),'; do
    grep -qxF -- "$expected" "$source_dir/debian/control" || fail "debian/control has no line \"$expected\""
done
grep -qx $'\tdh $@ --buildsystem=cmake' "$source_dir/debian/rules" || fail "debian/rules does not run dh with the cmake build system"
grep -q '^version=4$' "$source_dir/debian/watch" || fail "debian/watch is not a version 4 watch file"
/usr/bin/python3 -c 'import sys, yaml; data = yaml.safe_load(open(sys.argv[1])); sys.exit(not all(data.get(k) for k in ("Repository", "Bug-Database")))' \
    "$source_dir/debian/upstream/metadata" || fail "debian/upstream/metadata is not YAML naming the Repository and Bug-Database"
cmp -s "$source_dir/debian/copyright" "$build_dir/data/copyright" ||
    fail "debian/copyright differs from the copyright file CMake makes from LICENSE:
$(diff "$build_dir/data/copyright" "$source_dir/debian/copyright" | head -n 10)"
pass "debian/: $changelog_version, 3.0 (quilt), debhelper 13, no root, cmake, a watch file, upstream metadata; debian/copyright is the one made from LICENSE"

# --- the build, in a copy of the tree (dpkg-buildpackage writes into the tree and beside it)
tree=$WORK/vorlin-$version
copy_source_tree "$source_dir" "$tree" || fail "cannot copy the source tree to $tree"
# The upstream archive of the same files, less debian/.
tar -C "$WORK" --exclude=.git --exclude="vorlin-$version/debian" -czf "$WORK/vorlin_$version.orig.tar.gz" "vorlin-$version" ||
    fail "cannot make vorlin_$version.orig.tar.gz"
(cd "$tree" && dpkg-checkbuilddeps) >"$WORK/builddeps.log" 2>&1 ||
    skip_or_fail "build dependencies missing: $(cat "$WORK/builddeps.log") (run tools/install-test-dependencies.sh)"
# Offline: in a network namespace of its own, with no interface but loopback, where it can have one.
offline=()
if unshare --net true 2>/dev/null; then
    offline=(unshare --net)
elif unshare --map-root-user --net true 2>/dev/null; then
    offline=(unshare --map-root-user --net)
fi
started=$SECONDS
(cd "$tree" && "${offline[@]}" dpkg-buildpackage -us -uc) >"$WORK/build.log" 2>&1 ||
    fail "dpkg-buildpackage failed: $(tail -n 20 "$WORK/build.log")"
architecture=$(dpkg --print-architecture)
package=$WORK/vorlin_${changelog_version}_${architecture}.deb
changes=$WORK/vorlin_${changelog_version}_${architecture}.changes
[ -f "$package" ] && [ -f "$changes" ] || fail "dpkg-buildpackage wrote no $(basename "$package"): $(ls "$WORK")"
[ -f "$WORK/vorlin_${changelog_version}.dsc" ] || fail "dpkg-buildpackage wrote no source package: $(ls "$WORK")"
grep -qE '100% tests passed, 0 tests failed out of [1-9]' "$WORK/build.log" ||
    fail "dh_auto_test ran no unit tests: $(grep -E 'dh_auto_test|tests passed' "$WORK/build.log")"
pass "dpkg-buildpackage -us -uc built $(cd "$WORK" && ls ./*.dsc ./*.deb | tr '\n' ' ')in $((SECONDS - started)) s${offline[*]:+, with no network (${offline[*]})}; dh_auto_test ran $(sed -n 's/.*tests passed, 0 tests failed out of //p' "$WORK/build.log" | head -n 1) unit tests"

# --- lintian on everything built: no error, no warning; the info level's remarks printed
lintian --fail-on error,warning --display-info "$changes" >"$WORK/lintian.log" 2>"$WORK/lintian.err"
lintian_status=$?
complaints=$(grep -E '^(E|W): ' "$WORK/lintian.log" || true)
[ -z "$complaints" ] && [ "$lintian_status" -eq 0 ] ||
    fail "lintian (status $lintian_status) reports:
$complaints$(grep -v 'root privileges' "$WORK/lintian.err" | head -n 5)"
remarks=$(grep '^I: ' "$WORK/lintian.log" || true)
pass "lintian: no error, no warning; $(grep -c . <<<"$remarks") remark(s) of the info level${remarks:+:
$remarks}"

# --- contents: what `cmake --install` installs under /usr, and debhelper's documents
dpkg-deb --contents "$package" >"$WORK/contents" || fail "dpkg-deb cannot list $package"
listing=$(awk '$1 !~ /^d/ {print $1, substr($6, 2)}' "$WORK/contents" | file_modes)
expect_files "the package" "$listing" libexec "644 /usr/share/doc/vorlin/changelog.Debian.gz
644 /usr/share/doc/vorlin/copyright
644 /usr/share/lintian/overrides/vorlin"
not_root=$(awk '$1 !~ /^d/ && $2 != "root/root"' "$WORK/contents")
[ -z "$not_root" ] || fail "files of the package not owned by root/root: $not_root"
dpkg-deb -x "$package" "$WORK/extracted" || fail "dpkg-deb cannot unpack $package"
cmp -s "$WORK/extracted/usr/share/doc/vorlin/copyright" "$source_dir/debian/copyright" ||
    fail "the package's copyright file is not debian/copyright"
grep -qxF 'Exec=/usr/libexec/xscreensaver/vorlin --root' "$WORK/extracted/usr/share/applications/screensavers/vorlin.desktop" ||
    fail "the MATE theme does not run /usr/libexec/xscreensaver/vorlin --root"
suggests=$(dpkg-deb -f "$package" Suggests)
[ "$suggests" = "xscreensaver | mate-screensaver, swayidle" ] || fail "the package suggests \"$suggests\""
pass "contents: the files of installed_files.txt under /usr, debian/copyright and debian/changelog, root-owned"

# --- hardening: every protection but the control-flow one, which Debian 12's C library lacks
expect_hardened "the package" "$WORK/extracted" libexec
pass "hardening-check --nocfprotection: nothing missing in$(awk '$1 == 755 {printf " usr/%s", $2}' <<<"$installed_list")"

#!/usr/bin/env bash
# The package in a clean Debian 12, made for the test by mmdebstrap from the machine's own Debian
# mirror (apt variant: nothing but apt and the essential packages), twice: in one, the source
# package builds from its build dependencies alone to the same bytes as on this machine; in the
# other, debian/tests run as Debian's CI runs them, autopkgtest installing the package and the
# tests' dependencies and running them.
# Usage: debian_autopkgtest_test.sh SOURCE_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
source_dir=$(cd "$1" && pwd)

require_tools dpkg-buildpackage mmdebstrap autopkgtest unshare git
[ "$(id -u)" -eq 0 ] || skip_or_fail "the throwaway system is made and entered as root"

# The binary package, from a copy of the tree.
tree=$WORK/build/vorlin
copy_source_tree "$source_dir" "$tree" || fail "cannot copy the tree"
started=$SECONDS
(cd "$tree" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b) >"$WORK/build.log" 2>&1 ||
    fail "dpkg-buildpackage failed: $(tail -n 20 "$WORK/build.log")"
package=$(find "$WORK/build" -maxdepth 1 -name "vorlin_*_$(dpkg --print-architecture).deb")
[ -n "$package" ] || fail "dpkg-buildpackage wrote no vorlin .deb: $(ls "$WORK/build")"
built_in=$((SECONDS - started))

# The throwaway system, from the Debian archive the machine uses for its own packages.
# shellcheck disable=SC2016 # apt's own $(FIELD) placeholders
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Origin: Debian' 'Created-By: Packages' |
    awk '$2 == "bookworm" {print $1; exit}')
[ -n "$mirror" ] || skip_or_fail "the machine's apt sources name no Debian 12 (bookworm) archive"
started=$SECONDS
mmdebstrap --variant=apt --quiet bookworm "$WORK/system.tar" "deb $mirror bookworm main" >"$WORK/mmdebstrap.log" 2>&1 ||
    fail "mmdebstrap failed: $(tail -n 10 "$WORK/mmdebstrap.log")"
made_in=$((SECONDS - started))
# Two of it: one to build in, one to test in, which holds nothing of the build's.
for system in build-root root; do
    mkdir -p "$WORK/$system" && tar -C "$WORK/$system" -xf "$WORK/system.tar" || fail "cannot unpack the system as $system"
done
rm -f "$WORK/system.tar"

# The package built in the first from Debian's build dependencies alone, as a build daemon
# builds it: the same bytes as the one built on this machine.
copy_source_tree "$source_dir" "$WORK/build-root/build/vorlin" || fail "cannot copy the tree into the build system"
started=$SECONDS
unshare --mount --propagation private sh -c '
    mount -t proc proc "$0/proc" && exec chroot "$0" sh -c "apt-get update -qq && cd /build/vorlin &&
        DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq ./ >/dev/null &&
        DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage -us -uc -b"' "$WORK/build-root" >"$WORK/clean-build.log" 2>&1 ||
    fail "the build in the clean system failed: $(tail -n 15 "$WORK/clean-build.log")"
clean_built_in=$((SECONDS - started))
cmp -s "$WORK/build-root/build/$(basename "$package")" "$package" ||
    fail "the package built in the clean system differs from the one built here: $(ls -l "$WORK/build-root/build"/*.deb "$package")"
pass "the package built in a clean Debian 12 from its build dependencies alone ($clean_built_in s with their install) is the same bytes as the one built here"

# autopkgtest enters it as a chroot; the programs under test need /proc, shared memory and
# terminals there, mounted in a mount namespace of the test's own, so that nothing outside
# changes and nothing stays mounted.
started=$SECONDS
(cd "$tree" && unshare --mount --propagation private sh -c '
    mount -t proc proc "$0/proc" && mount -t tmpfs tmpfs "$0/dev/shm" && mount --bind /dev/pts "$0/dev/pts" &&
        exec autopkgtest -U -B "$1" . -- chroot "$0"' "$WORK/root" "$package") >"$WORK/autopkgtest.log" 2>&1
status=$?
tested_in=$((SECONDS - started))
results=$(sed -n '/results - - -/,$p' "$WORK/autopkgtest.log" | grep -a -E '^[a-z-]+ +(PASS|FAIL|SKIP)' | sort -u)
[ "$status" -eq 0 ] || fail "autopkgtest ended with status $status: $(grep -a -E '^(ok|FAIL)|ERROR|FAIL' "$WORK/autopkgtest.log" | tail -n 15)"
[ -n "$results" ] && ! grep -qv ' PASS$' <<<"$results" || fail "autopkgtest: $results"
grep -a '^ok: ' "$WORK/autopkgtest.log"
pass "autopkgtest in a clean Debian 12 (mmdebstrap $made_in s): $(paste -sd' ' <<<"$results" | tr -s ' ') ($tested_in s; the package built in $built_in s)"

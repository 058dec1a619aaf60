#!/usr/bin/env bash
# tools/release.sh, twice, side by side, from two clones of the tree in folders of different
# names and depths, under different umasks, locales and time zones: both write every artefact
# of a release and the same SHA256SUMS. The archive is vorlin-V/ and the tree's files without
# debian/; SHA256SUMS holds every file; the SPDX document names each file with its checksum and
# what the Windows downloads carry.
# Usage: release_test.sh SOURCE_DIR
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
source_dir=$(cd "$1" && pwd)

require_tools git dpkg-buildpackage rpmbuild makepkg wixl msibuild faketime emcmake x86_64-w64-mingw32-g++-posix \
    sha256sum unshare setpriv
[ "$(id -u)" -eq 0 ] || skip_or_fail "tools/release.sh runs as root (its Arch build needs a mount namespace)"
version=$(sed -n 's/^project(vorlin VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")

# A clone of the tree as it is: the working tree's changes, if any, as one more commit with the
# last commit's time and names, so that both clones hold the same commit.
clone() {
    local dest=$1
    copy_source_tree "$source_dir" "$dest" || return 1
    (
        cd "$dest" || exit 1
        git add -A && [ -z "$(git status --porcelain)" ] && exit 0
        GIT_AUTHOR_DATE=$(git log -1 --format=%cI) GIT_COMMITTER_DATE=$(git log -1 --format=%cI) \
            GIT_AUTHOR_NAME=release-test GIT_AUTHOR_EMAIL=release-test@example.org \
            GIT_COMMITTER_NAME=release-test GIT_COMMITTER_EMAIL=release-test@example.org \
            git commit -q -m "the working tree"
    )
}
one=$WORK/one/vorlin
two=$WORK/two/a/longer/path/vorlin-release
clone "$one" && clone "$two" || fail "cannot clone the tree"
[ "$(git -C "$one" rev-parse HEAD)" = "$(git -C "$two" rev-parse HEAD)" ] || fail "the two clones hold different commits"

# At a low priority, so that the timed tests beside it keep their pace.
renice -n 15 $$ >/dev/null 2>&1 || true
started=$SECONDS
(umask 022 && export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC && "$one/tools/release.sh" "$WORK/one-out") >"$WORK/one.log" 2>&1 &
one_pid=$!
track_pid "$one_pid"
(umask 002 && export LC_ALL=C LANG=C TZ=Pacific/Kiritimati && "$two/tools/release.sh" "$WORK/two-out") >"$WORK/two.log" 2>&1 &
two_pid=$!
track_pid "$two_pid"
wait "$one_pid" || fail "the first release ($one, umask 022, UTC): $(tail -n 15 "$WORK/one.log")"
wait "$two_pid" || fail "the second release ($two, umask 002, UTC+14): $(tail -n 15 "$WORK/two.log")"
pass "two releases side by side in $((SECONDS - started)) s"

# --- every artefact, once
out=$WORK/one-out
expected=(
    "vorlin-$version.tar.gz"
    "vorlin_$version.orig.tar.gz"
    "vorlin_$version-1.dsc"
    "vorlin_$version-1.debian.tar.xz"
    "vorlin_$version-1_amd64.deb"
    "vorlin-dbgsym_$version-1_amd64.deb"
    "vorlin-$version-1.x86_64.rpm"
    "vorlin-$version-1.src.rpm"
    "vorlin-$version-1-x86_64.pkg.tar.gz"
    "vorlin-$version-windows-x86_64.zip"
    "vorlin-$version-x64.msi"
    "vorlin-$version-web.zip"
    "vorlin-$version.spdx"
    SHA256SUMS
)
listing=$(cd "$out" && ls -A | LC_ALL=C sort)
[ "$listing" = "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ] || fail "the release holds:
$listing"
(cd "$out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
[ "$(wc -l <"$out/SHA256SUMS")" -eq $((${#expected[@]} - 1)) ] || fail "SHA256SUMS does not name every file"
pass "the release: ${#expected[@]} files, SHA256SUMS over all the others"

# --- the same bytes from both
if ! cmp -s "$out/SHA256SUMS" "$WORK/two-out/SHA256SUMS"; then
    fail "the two releases differ:
$(diff "$out/SHA256SUMS" "$WORK/two-out/SHA256SUMS")"
fi
pass "both releases wrote the same SHA256SUMS:
$(cat "$out/SHA256SUMS")"

# --- the archive: vorlin-V/, the tree's files, no debian/
members=$(tar -tzf "$out/vorlin-$version.tar.gz")
[ -z "$(grep -v "^vorlin-$version/" <<<"$members")" ] || fail "the archive has members outside vorlin-$version/"
! grep -q "^vorlin-$version/debian/" <<<"$members" || fail "the archive holds debian/"
for file in CMakeLists.txt LICENSE NEWS tools/build-windows.sh packaging/rpm/vorlin.spec; do
    grep -qxF "vorlin-$version/$file" <<<"$members" || fail "the archive lacks $file"
done
commit_time=$(tar -xzOf "$out/vorlin-$version.tar.gz" "vorlin-$version/cmake/commit_time")
[ "$commit_time" = "$(git -C "$one" log -1 --format=%ct)" ] || fail "the archive's cmake/commit_time is '$commit_time'"
pass "the archive: vorlin-$version/, without debian/, with the commit's time in cmake/commit_time"

# --- the bill of materials: each file with its checksum; the Windows downloads' static parts
spdx=$out/vorlin-$version.spdx
grep -qx 'SPDXVersion: SPDX-2.3' "$spdx" || fail "the bill of materials is not SPDX 2.3"
while read -r hash file; do
    [ "$file" = "vorlin-$version.spdx" ] && continue
    grep -A 8 -xF "PackageFileName: $file" "$spdx" | grep -qxF "PackageChecksum: SHA256: $hash" ||
        fail "the bill of materials does not give $file with its checksum"
done <"$out/SHA256SUMS"
msi_id=$(grep -A 1 -xF "PackageName: vorlin-$version-x64.msi" "$spdx" | sed -n 's/^SPDXID: //p')
for part in freeglut libstdcxx libgcc winpthreads mingw-w64-crt; do
    grep -qxF "Relationship: $msi_id CONTAINS SPDXRef-$part" "$spdx" || fail "the bill of materials does not say the MSI carries $part"
    grep -A 6 -xF "SPDXID: SPDXRef-$part" "$spdx" | grep -q '^PackageLicenseDeclared: [A-Za-z]' ||
        fail "the bill of materials gives $part no licence"
done
pass "the SPDX document names every file with its checksum, and the Windows downloads' static parts with their licences"

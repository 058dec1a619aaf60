#!/usr/bin/env bash
# Makes a release of the commit checked out, into OUTDIR: the upstream archive vorlin-V.tar.gz
# (git archive, top folder vorlin-V/, no debian/), the Debian source package (.dsc,
# .orig.tar.gz, .debian.tar.xz) and its .deb files, the .rpm and .src.rpm of
# packaging/rpm/vorlin.spec, the Arch package, the Windows zip and MSI, the web page as a zip,
# an SPDX bill of materials of what each of them carries (vorlin-V.spdx), and SHA256SUMS over
# all of them. Everything but the archive is built from the archive itself, unpacked, as a
# distribution or a user would build it.
#
# Two runs of one commit give the same SHA256SUMS, from clones in any folders, with any umask,
# locale and time zone: every time written is the commit's, and every path that a tool records
# is the build's own or, for makepkg, which records its folders in the package, a fixed one
# (a private mount namespace: run as root). Signing is left to the maintainer (docs/packaging.md).
# Usage: tools/release.sh OUTDIR    (a clean checkout; needs the packages of
# tools/install-test-dependencies.sh and network access to Debian's package mirror, for
# freeglut's source)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 1 ] || { echo "usage: tools/release.sh OUTDIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
source "$root/lib/reproducible_files.sh"
source "$root/lib/windows_downloads.sh"
source "$root/lib/release_sbom.sh"

step() {
    echo "release: [${SECONDS} s] $*"
}
die() {
    echo "release: $*" >&2
    exit 1
}

# --- what is released: the commit, whole
[ -z "$(git -C "$root" status --porcelain)" ] ||
    die "the checkout has changes that no commit holds: $(git -C "$root" status --porcelain | head -n 5)"
[ -z "$(ls -A "$out")" ] || die "$out is not empty"
[ "$(id -u)" -eq 0 ] || die "run as root: makepkg records its folders, which only a mount namespace fixes"
version=$(sed -n 's/^project(vorlin VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || die "no version in the project() line of CMakeLists.txt"
name=vorlin-$version
# The same result under any umask, locale and time zone.
umask 022
export LC_ALL=C.UTF-8 TZ=UTC SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
unset DEBFULLNAME DEBEMAIL
work=$out/.work
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)

# unpack DEST: the archive unpacked as DEST/vorlin-V.
unpack() {
    mkdir -p "$1" && tar -xzf "$out/$name.tar.gz" -C "$1"
}

step "the archive, $name.tar.gz"
git -C "$root" archive --format=tar --prefix="$name/" HEAD | gzip -9n >"$out/$name.tar.gz"

step "the Debian source package and its .deb files"
unpack "$work/debian"
cp "$out/$name.tar.gz" "$work/debian/vorlin_$version.orig.tar.gz"
git -C "$root" ls-files -z debian | (cd "$root" && xargs -0 cp --parents -t "$work/debian/$name")
(cd "$work/debian/$name" && dpkg-buildpackage -us -uc -j"$jobs") >"$work/debian.log" 2>&1 ||
    die "dpkg-buildpackage failed: $(tail -n 20 "$work/debian.log")"
# The upload's own records (.buildinfo and .changes name the build's folder and machine) are not
# part of the release.
cp "$work"/debian/*.dsc "$work"/debian/*.orig.tar.gz "$work"/debian/*.debian.tar.xz "$work"/debian/*.deb "$out/"

# in_fixed_folder FOLDER COMMAND...: COMMAND run with FOLDER at /mnt/vorlin-release, in a mount
# namespace of its own (nothing outside it changes), for a tool that writes its folders into
# what it makes.
in_fixed_folder() {
    local folder=$1
    shift
    unshare --mount --propagation private bash -c '
        mount -t tmpfs vorlin-release /mnt && mkdir /mnt/vorlin-release &&
            mount --bind "$0" /mnt/vorlin-release && cd /mnt/vorlin-release && exec "$@"' "$folder" "$@"
}

step "the RPM packages"
mkdir -p "$work/rpm/SOURCES"
cp "$out/$name.tar.gz" "$work/rpm/SOURCES/"
unpack "$work/rpm/unpacked"
cp "$work/rpm/unpacked/$name/packaging/rpm/vorlin.spec" "$work/rpm/unpacked/$name/packaging/rpm/fedora.macros" "$work/rpm/"
in_fixed_folder "$work/rpm" rpmbuild -ba --nodeps --load fedora.macros --define "_topdir /mnt/vorlin-release" \
    --define "use_source_date_epoch_as_buildtime 1" --define "clamp_mtime_to_source_date_epoch 1" \
    --define "_buildhost vorlin.example.org" vorlin.spec >"$work/rpm.log" 2>&1 ||
    die "rpmbuild failed: $(tail -n 20 "$work/rpm.log")"
cp "$work/rpm/RPMS/x86_64/$name-1.x86_64.rpm" "$work/rpm/SRPMS/$name-1.src.rpm" "$out/"

step "the Arch package"
mkdir -p "$work/arch"
cp "$out/$name.tar.gz" "$work/rpm/unpacked/$name/packaging/arch/PKGBUILD" "$work/arch/"
cat /etc/makepkg.conf "$work/rpm/unpacked/$name/packaging/arch/makepkg-arch.conf" >"$work/arch/makepkg.conf"
echo 'PACKAGER="Vorlin developers <vorlin@example.org>"' >>"$work/arch/makepkg.conf"
chmod 755 "$work" "$work/arch"
chown -R nobody:nogroup "$work/arch"
in_fixed_folder "$work/arch" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME=/mnt/vorlin-release PACMAN=true makepkg --config /mnt/vorlin-release/makepkg.conf --nodeps \
    --noconfirm >"$work/arch.log" 2>&1 || die "makepkg failed: $(tail -n 20 "$work/arch.log")"
cp "$work/arch/$name-1-x86_64.pkg.tar.gz" "$out/"

step "the Windows zip and installer"
unpack "$work/windows"
"$work/windows/$name/tools/build-windows.sh" >"$work/windows.log" 2>&1 ||
    die "tools/build-windows.sh failed: $(tail -n 20 "$work/windows.log")"
cp "$work/windows/$name/build-windows/$name-windows-x86_64.zip" "$work/windows/$name/build-windows/$name-x64.msi" "$out/"

step "the web page"
unpack "$work/web"
"$work/web/$name/tools/build-web.sh" "$work/web/build" >"$work/web.log" 2>&1 ||
    die "tools/build-web.sh failed: $(tail -n 20 "$work/web.log")"
page=$work/web/$name-web
mkdir -p "$page"
# The page as one file, what it loads beside it, and the page for a strict
# Content-Security-Policy; one line for each file at the top of the web build that ships.
for file in index.html icon.svg; do
    cp "$work/web/build/$file" "$page/" || die "the web build wrote no $file"
done
cp -r "$work/web/build/served" "$page/served"
reproducible_zip "$out/$name-web.zip" "$page" "$SOURCE_DATE_EPOCH"

step "the bill of materials"
release_sbom "$out" "$version" "$work/windows/$name/build-windows/deps" >"$out/$name.spdx" ||
    die "the bill of materials could not be written"
(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
    xargs sha256sum >SHA256SUMS)
step "done: $out"
cat "$out/SHA256SUMS"

# shellcheck shell=bash
# The release's bill of materials, in SPDX 2.3's tag-value form: one package for each file of the
# release, with its checksum, and what it carries: Vorlin itself in every one, and in the
# Windows downloads the parts linked into vorlin.exe and vorlin.scr (freeglut, the C++ runtime,
# libgcc, winpthreads, mingw-w64's start-up code and import libraries), in the web page those
# of emscripten's runtime, each with its version and licence. The Linux packages link their
# libraries at run time, which their own dependencies name. Source this file.

# The version of an installed Debian package, less its Debian revision and epoch.
_debian_upstream_version() {
    local version
    version=$(dpkg-query -W -f '${Version}' "$1" 2>/dev/null) || return 1
    version=${version#*:}
    echo "${version%%[-+~]*}"
}

# One SPDX package: ID NAME VERSION LICENCE SUPPLIER LOCATION COMMENT.
_sbom_package() {
    cat <<EOF

PackageName: $2
SPDXID: SPDXRef-$1
PackageVersion: $3
PackageSupplier: $5
PackageDownloadLocation: $6
FilesAnalyzed: false
PackageLicenseConcluded: $4
PackageLicenseDeclared: $4
PackageCopyrightText: NOASSERTION
PackageComment: <text>$7</text>
EOF
}

# release_sbom OUT VERSION WINDOWS_DEPS: the document for the files in OUT (SHA256SUMS and the
# document itself left out), on stdout. WINDOWS_DEPS is the Windows build's folder of
# dependencies, where freeglut's Debian source package was unpacked.
release_sbom() {
    local out=$1 version=$2 deps=$3
    local freeglut gcc mingw emscripten archive_hash file id
    freeglut=$(sed -n '1s/^freeglut (\([^-)]*\).*/\1/p' "$deps/freeglut-source/debian/changelog")
    gcc=$(_debian_upstream_version gcc-mingw-w64-x86-64-posix)
    mingw=$(_debian_upstream_version mingw-w64-x86-64-dev)
    emscripten=$(_debian_upstream_version emscripten)
    [ -n "$freeglut" ] && [ -n "$gcc" ] && [ -n "$mingw" ] && [ -n "$emscripten" ] || {
        echo "release_sbom: cannot tell the versions of freeglut ($freeglut), mingw-w64's GCC ($gcc)," \
            "mingw-w64 ($mingw) or emscripten ($emscripten)" >&2
        return 1
    }
    archive_hash=$(sha256sum "$out/vorlin-$version.tar.gz" | cut -d' ' -f1)
    cat <<EOF
SPDXVersion: SPDX-2.3
DataLicense: CC0-1.0
SPDXID: SPDXRef-DOCUMENT
DocumentName: vorlin-$version
DocumentNamespace: https://vorlin.example.org/spdx/vorlin-$version-$archive_hash
Creator: Organization: Vorlin developers
Creator: Tool: tools/release.sh
Created: $(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%dT%H:%M:%SZ)
EOF
    _sbom_package vorlin Vorlin "$version" MIT "Organization: Vorlin developers" \
        "https://vorlin.example.org/releases/vorlin-$version.tar.gz" "The program, its screensavers and page, from vorlin-$version.tar.gz."
    _sbom_package freeglut freeglut "$freeglut" X11 "Organization: The freeglut developers" \
        "https://deb.debian.org/debian/pool/main/f/freeglut/" \
        "Linked statically into vorlin.exe, from Debian's source package freeglut $freeglut."
    _sbom_package libstdcxx "libstdc++" "$gcc" "GPL-3.0-or-later WITH GCC-exception-3.1" \
        "Organization: GNU Project" "NOASSERTION" \
        "The C++ runtime of Debian's mingw-w64 GCC $gcc, linked statically into the Windows programs."
    _sbom_package libgcc libgcc "$gcc" "GPL-3.0-or-later WITH GCC-exception-3.1" "Organization: GNU Project" \
        "NOASSERTION" "GCC's runtime support of Debian's mingw-w64 GCC $gcc, linked statically into the Windows programs."
    _sbom_package winpthreads winpthreads "$mingw" "MIT AND BSD-3-Clause" "Organization: mingw-w64" "NOASSERTION" \
        "mingw-w64's POSIX threads for Windows, from Debian's mingw-w64 $mingw, linked statically into the Windows programs."
    _sbom_package mingw-w64-crt "mingw-w64 runtime" "$mingw" "ZPL-2.1" "Organization: mingw-w64" "NOASSERTION" \
        "mingw-w64's start-up code and import libraries, from Debian's mingw-w64 $mingw, linked into the Windows programs."
    _sbom_package emscripten-runtime "emscripten system libraries" "$emscripten" "MIT OR NCSA" \
        "Organization: Emscripten" "NOASSERTION" \
        "emscripten's C library and runtime support, from Debian's emscripten $emscripten, compiled into the page's WebAssembly."

    local carries
    while read -r file; do
        id=$(tr -c 'A-Za-z0-9.\n' '-' <<<"$file")
        case $file in
        *windows-x86_64.zip | *.msi) carries="vorlin freeglut libstdcxx libgcc winpthreads mingw-w64-crt" ;;
        *-web.zip) carries="vorlin emscripten-runtime" ;;
        *) carries=vorlin ;;
        esac
        cat <<EOF

PackageName: $file
SPDXID: SPDXRef-file-$id
PackageFileName: $file
PackageVersion: $version
PackageSupplier: Organization: Vorlin developers
PackageDownloadLocation: https://vorlin.example.org/releases/$file
FilesAnalyzed: false
PackageChecksum: SHA256: $(sha256sum "$out/$file" | cut -d' ' -f1)
PackageLicenseConcluded: NOASSERTION
PackageLicenseDeclared: NOASSERTION
PackageCopyrightText: NOASSERTION
Relationship: SPDXRef-DOCUMENT DESCRIBES SPDXRef-file-$id
EOF
        for part in $carries; do
            echo "Relationship: SPDXRef-file-$id CONTAINS SPDXRef-$part"
        done
    done < <(cd "$out" && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name '*.spdx' -printf '%f\n' | LC_ALL=C sort)
}

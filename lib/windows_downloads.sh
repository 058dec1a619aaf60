# shellcheck shell=bash
# What a Windows user downloads, made from a Windows build: the zip and the MSI installer, both
# the same bytes from every build of a commit. Source this file after lib/reproducible_files.sh.

# windows_stage STAGE BUILD ROOT DEPS: the files a Windows user gets, in the folder STAGE: the
# program and the screensaver of the build folder BUILD, a README for Windows users, Vorlin's
# and freeglut's licences, the texts with Windows' CRLF line ends (Notepad's), every mode fixed.
windows_stage() {
    local stage=$1 build=$2 root=$3 deps=$4
    rm -rf "$stage"
    mkdir -p "$stage"
    cp "$build/vorlin.exe" "$build/vorlin.scr" "$stage/" &&
        sed 's/$/\r/' "$root/data/windows/README.txt" >"$stage/README.txt" &&
        sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt" &&
        sed 's/$/\r/' "$deps/freeglut-source/COPYING" >"$stage/FREEGLUT-LICENSE.txt" || return 1
    chmod 755 "$stage" "$stage"/*.exe "$stage"/*.scr
    chmod 644 "$stage"/*.txt
}

# windows_msi MSI STAGE ROOT VERSION EPOCH: the installer of the files in STAGE, from
# packaging/windows/vorlin.wxs.in. Its product code follows the version (a new version is a new
# product, which upgrades the old one); its package code the version and EPOCH, so that two
# builds of one commit give the same file and two commits different packages. Needs faketime.
windows_msi() {
    local msi=$1 stage=$2 root=$3 version=$4 epoch=$5
    local work=${msi%.msi}.wix product package
    uuid() {
        /usr/bin/python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"
    }
    product=$(uuid "https://vorlin.example.org/msi/product/$version") || return 1
    package=$(uuid "https://vorlin.example.org/msi/package/$version/$epoch") || return 1
    # wixl takes its files by paths relative to the folder it runs in: the staged files as
    # files/, the icon beside them.
    rm -rf "$work" "$msi"
    mkdir -p "$work"
    ln -s "$(cd "$stage" && pwd)" "$work/files"
    cp "$root/data/windows/vorlin.ico" "$work/vorlin.ico"
    sed -e "s|@VERSION@|$version|g" -e "s|@PRODUCT_CODE@|$product|g" -e "s|@PACKAGE_CODE@|$package|g" \
        "$root/packaging/windows/vorlin.wxs.in" >"$work/vorlin.wxs" || return 1
    # wixl writes the time it runs into the summary information and a random package code: it
    # runs at EPOCH (faketime), and the package code is set afterwards. The clock stands still
    # there: given "@EPOCH" faketime only starts it at EPOCH, and a second passing between two
    # builds changed the summary's times.
    local clock=()
    [ -z "$epoch" ] || clock=(env TZ=UTC faketime -f "$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')")
    (cd "$work" && "${clock[@]}" wixl -a x64 -o "$msi" vorlin.wxs) &&
        "${clock[@]}" msibuild "$msi" -s "Vorlin $version, a self-running OpenGL animation and screensaver" \
            "Vorlin developers" "x64;1033" "{$package}" || return 1
    rm -rf "$work"
}

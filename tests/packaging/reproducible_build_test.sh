#!/usr/bin/env bash
# Every file a user downloads builds to the same bytes twice: the CPack .deb, the .deb files of
# dpkg-buildpackage, vorlin.exe, vorlin.scr, the Windows zip and MSI of tools/build-windows.sh, and
# the pages that tools/build-web.sh writes (one file, and the served folder). Two copies of the tree, in folders of different names
# and depths, are built side by side with nothing shared between them, under different umasks,
# locales and time zones, the second one's native packages a day and some hours ahead by
# faketime; a file that differs is named, and diffoscope (where installed) says where. Debian's
# reprotest then builds the source package twice more with the variations it can make here.
# Usage: reproducible_build_test.sh SOURCE_DIR [GROUP...]   (groups: cpack debian windows web
# reprotest; all by default)
# shellcheck source=../../lib/harness.sh
source "$(dirname "$0")/../../lib/harness.sh"
# shellcheck source=../../lib/source_copy.sh
source "$(dirname "$0")/../../lib/source_copy.sh"
source_dir=$(cd "$1" && pwd)
shift
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(cpack debian windows web reprotest)
wanted() {
    [[ " ${groups[*]} " == *" $1 "* ]]
}

require_tools git cmake ninja faketime sha256sum
wanted cpack && require_tools cpack dpkg-shlibdeps
wanted debian && require_tools dpkg-buildpackage dh
wanted windows && require_tools x86_64-w64-mingw32-g++-posix wine zip
wanted web && require_tools emcmake
wanted reprotest && require_tools reprotest disorderfs
diffoscope=$(command -v diffoscope || true)
[ -n "$diffoscope" ] || [ "${CI:-}" != "true" ] || fail "diffoscope is missing (run tools/install-test-dependencies.sh)"

# The two sides: a folder, an umask, a locale, a time zone, and a clock for the native builds.
one=$WORK/one/vorlin
two=$WORK/two/a/longer/path/vorlin-tree
copy_source_tree "$source_dir" "$one" && copy_source_tree "$source_dir" "$two" || fail "cannot copy the tree"

# build SIDE_TREE OUT CLOCK...: every wanted artefact of the tree, its logs and artefacts in OUT;
# CLOCK is a command prefix for the builds that run offline (faketime), empty for real time.
build_side() {
    local tree=$1 out=$2
    shift 2
    local clock=("$@")
    mkdir -p "$out/artefacts"
    if wanted cpack; then
        env -u DEBFULLNAME -u DEBEMAIL ${clock[@]+"${clock[@]}"} bash -c '
            cmake -S "$1" -B "$2/cpack-build" -G Ninja -DVORLIN_BUILD_TESTS=OFF -DVORLIN_BUILD_BENCHMARKS=OFF &&
            cmake --build "$2/cpack-build" &&
            cd "$2/cpack-build" && cpack -G DEB -B "$2/cpack"' _ "$tree" "$out" >"$out/cpack.log" 2>&1 ||
            { echo "the CPack package failed: $(tail -n 5 "$out/cpack.log")"; return 1; }
        cp "$out"/cpack/*.deb "$out/artefacts/" || return 1
    fi
    if wanted debian; then
        (cd "$tree" && ${clock[@]+"${clock[@]}"} dpkg-buildpackage -us -uc -b) >"$out/debian.log" 2>&1 ||
            { echo "dpkg-buildpackage failed: $(tail -n 5 "$out/debian.log")"; return 1; }
        mkdir -p "$out/debian" && cp "$(dirname "$tree")"/*.deb "$out/debian/" &&
            cp "$out"/debian/*.deb "$out/artefacts/" || return 1
    fi
    if wanted windows; then
        "$tree/tools/build-windows.sh" >"$out/windows.log" 2>&1 ||
            { echo "tools/build-windows.sh failed: $(tail -n 5 "$out/windows.log")"; return 1; }
        cp "$tree"/build-windows/vorlin.exe "$tree"/build-windows/vorlin.scr "$tree"/build-windows/*.zip "$tree"/build-windows/*.msi \
            "$out/artefacts/" || return 1
    fi
    if wanted web; then
        "$tree/tools/build-web.sh" "$out/web-build" >"$out/web.log" 2>&1 ||
            { echo "tools/build-web.sh failed: $(tail -n 5 "$out/web.log")"; return 1; }
        # The pages: the files the build writes at the top of its folder (the one-file page),
        # its own bookkeeping (and the compile database, which names the folders) left out; and
        # the served page's folder.
        mkdir -p "$out/artefacts/web/served"
        find "$out/web-build" -maxdepth 1 -type f ! -name 'CMakeCache.txt' ! -name '*.cmake' \
            ! -name 'build.ninja' ! -name '.ninja_*' ! -name 'compile_commands.json' \
            -exec cp -t "$out/artefacts/web/" {} + || return 1
        [ -f "$out/web-build/served/index.html" ] || { echo "tools/build-web.sh wrote no served page"; return 1; }
        cp -r "$out/web-build/served/." "$out/artefacts/web/served/" || return 1
    fi
}
# At a low priority, so that the timed tests that CTest runs beside this one keep their pace.
renice -n 15 $$ >/dev/null 2>&1 || true
started=$SECONDS
(umask 022 && export LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=UTC && build_side "$one" "$WORK/one-out") >"$WORK/one.status" 2>&1 &
one_pid=$!
track_pid "$one_pid"
(umask 002 && export LC_ALL=C LANG=C TZ=Pacific/Kiritimati && build_side "$two" "$WORK/two-out" faketime -f '+1d 3h') \
    >"$WORK/two.status" 2>&1 &
two_pid=$!
track_pid "$two_pid"
wait "$one_pid" || fail "the first build ($one, umask 022, C.UTF-8, UTC): $(cat "$WORK/one.status")"
wait "$two_pid" || fail "the second build ($two, umask 002, C, UTC+14, a day ahead): $(cat "$WORK/two.status")"
built_in=$((SECONDS - started))

# --- the same bytes, file by file
artefacts=$(cd "$WORK/one-out/artefacts" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
artefacts_two=$(cd "$WORK/two-out/artefacts" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ -n "$artefacts" ] || fail "the builds wrote nothing"
[ "$artefacts" = "$artefacts_two" ] || fail "the two builds wrote different files:
$(diff <(echo "$artefacts") <(echo "$artefacts_two"))"
differing=()
while read -r artefact; do
    a=$WORK/one-out/artefacts/$artefact b=$WORK/two-out/artefacts/$artefact
    hash=$(sha256sum "$a" | cut -d' ' -f1)
    if [ "$hash" = "$(sha256sum "$b" | cut -d' ' -f1)" ]; then
        echo "same: $artefact $hash"
        continue
    fi
    differing+=("$artefact")
    echo "DIFFERS: $artefact"
    if [ -n "$diffoscope" ]; then
        timeout 300 "$diffoscope" --no-progress --text - "$a" "$b" 2>&1 | head -n 80
    else
        cmp "$a" "$b" | head -n 1
    fi
done <<<"$artefacts"
[ ${#differing[@]} -eq 0 ] || fail "not the same bytes twice: ${differing[*]}"
pass "$(wc -l <<<"$artefacts") files, the same bytes from both builds ($built_in s, side by side)"

# --- reprotest on the source package, with what it can vary here: the order of files too
# (disorderfs), and a time 400 days and 5 hours ahead every run (its own choice of time is a
# random one, at times none); no second user to build as.
if wanted reprotest; then
    copy_source_tree "$source_dir" "$WORK/reprotest/vorlin" || fail "cannot copy the tree"
    started=$SECONDS
    (cd "$WORK/reprotest/vorlin" && timeout 900 reprotest --verbosity 1 --store-dir "$WORK/reprotest/store" \
        --vary=-user_group --vary=time.faketimes+=+400days+5hours . -- null) >"$WORK/reprotest.log" 2>&1
    status=$?
    # Its own list: "vary environment, vary build_path, ..., FIX user_group, ...".
    varied=$(sed -n 's/.*build "experiment-1": //p' "$WORK/reprotest.log" | head -n 1 | tr ',' '\n' |
        sed -n 's/^ *vary //p' | paste -sd, - | sed 's/,/, /g')
    if [ "$status" -ne 0 ]; then
        fail "reprotest (status $status): $(grep -E -i 'differ|error|fail' "$WORK/reprotest.log" | head -n 20)"
    fi
    grep -qx 'Reproduction successful' "$WORK/reprotest.log" ||
        fail "reprotest did not report success: $(tail -n 10 "$WORK/reprotest.log")"
    pass "reprotest: the source package builds to the same .deb files twice ($((SECONDS - started)) s), varying ${varied:-what its log names}"
fi

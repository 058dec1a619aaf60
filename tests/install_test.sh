#!/usr/bin/env bash
# `cmake --install` of the build: exactly the files of tests/packaging/installed_files.txt (the
# program, its compressed manual page, desktop entry, icons and AppStream metainfo, the
# screensaver with its settings description, page and MATE theme, and the Wayland front end with
# its page when the build has it), with their modes, at the
# places a desktop, man, software centres, XScreenSaver and MATE look for them, under any prefix;
# the entries validate, the pages render without a warning and the descriptions are well formed.
# Usage: install_test.sh BUILD_DIR
# shellcheck source=../lib/harness.sh
source "$(dirname "$0")/../lib/harness.sh"
build_dir=$1

require_tools cmake desktop-file-validate man groff lexgrog gzip xmllint appstreamcli identify

installed_list=$(grep -v '^#' "$(dirname "$0")/packaging/installed_files.txt")
# The Wayland front end's files, unless the build was configured without it.
wayland=$(sed -n 's/^VORLIN_BUILD_WAYLAND:BOOL=//p' "$build_dir/CMakeCache.txt")
if [ "$wayland" != ON ]; then
    [ "${CI:-}" != "true" ] ||
        fail "CI builds the Wayland front end, but $build_dir was configured with VORLIN_BUILD_WAYLAND=$wayland"
    installed_list=$(grep -v ' [^ ]*vorlin-wayland[^ ]*$' <<<"$installed_list")
fi
expected_files=$(awk '{print $2}' <<<"$installed_list")

# Installs into ROOT with PREFIX and checks the tree; the files land in ROOT/PREFIX.
check_install() {
    local root=$1 prefix=$2
    local tree=$root$prefix
    if [ "$root" = "" ]; then
        cmake --install "$build_dir" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
            fail "cmake --install --prefix $prefix failed: $(tail -n 5 "$WORK/install.log")"
    else
        DESTDIR=$root cmake --install "$build_dir" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
            fail "cmake --install into DESTDIR $root failed: $(tail -n 5 "$WORK/install.log")"
    fi

    # cmake names every file it writes; a destination that ignores the prefix shows up here.
    local outside
    outside=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$WORK/install.log" | grep -v "^$tree/" || true)
    [ -z "$outside" ] || fail "files installed outside the prefix $prefix: $outside"
    [ -d "$tree" ] || fail "nothing was installed under $tree"
    local found
    found=$(cd "$tree" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
    [ "$found" = "$expected_files" ] ||
        fail "install with prefix $prefix holds:
$found
expected exactly:
$expected_files"

    local mode file
    while read -r mode file; do
        [ "$(stat -c %a "$tree/$file")" = "$mode" ] || fail "$file is mode $(stat -c %a "$tree/$file"), not $mode"
    done <<<"$installed_list"
    pass "install with prefix $prefix${root:+ into DESTDIR} holds exactly the $(wc -l <<<"$expected_files") files of installed_files.txt, with their modes"
}

# A distribution's layout staged in a DESTDIR, and a user's own prefix installed directly, with
# a umask that would leave the files unreadable to others if the install took it.
check_install "$WORK/root" /usr
(umask 077 && check_install "" "$WORK/prefix") || exit 1

tree=$WORK/root/usr
entry=$tree/share/applications/vorlin.desktop
page=$tree/share/man/man6/vorlin.6.gz

# The entry must validate without even a hint, and must start the program that was installed.
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $validation"
[ -z "$validation" ] || fail "desktop-file-validate has remarks: $validation"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
exec_program=${exec_line%% *}
[ -x "$tree/bin/$exec_program" ] || fail "Exec=$exec_line names no installed program in bin"
grep -qx 'Terminal=false' "$entry" || fail "the desktop entry does not say Terminal=false"
pass "the desktop entry validates and starts bin/$exec_program"

# Its icon: Icon=vorlin, found in the hicolor theme at every size, each file a PNG of that size
# with an alpha channel, on a transparent background (the corners clear, the ribbon nearly
# opaque), and as the scalable SVG, which renders.
grep -qx 'Icon=vorlin' "$entry" || fail "the desktop entry does not say Icon=vorlin: $(grep '^Icon' "$entry")"
sizes=""
for icon in "$tree"/share/icons/hicolor/*/apps/vorlin.png; do
    folder_size=$(basename "$(dirname "$(dirname "$icon")")")
    picture=$(identify -format '%wx%h %[channels] %[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a] %[fx:maxima.a]' "png:$icon" 2>/dev/null) ||
        fail "$icon is not a PNG"
    read -r picture_size channels corner far_corner most_opaque <<<"$picture"
    [ "$picture_size" = "$folder_size" ] || fail "${icon#"$tree/"} is $picture_size"
    [ "$channels" = srgba ] || fail "${icon#"$tree/"} has no alpha channel ($channels)"
    awk -v a="$corner" -v b="$far_corner" -v m="$most_opaque" 'BEGIN { exit !(a == 0 && b == 0 && m >= 0.75) }' ||
        fail "${icon#"$tree/"} is not a ribbon on a transparent background: corners' alpha $corner and $far_corner, most opaque $most_opaque"
    sizes="$sizes ${folder_size%x*}"
done
svg=$tree/share/icons/hicolor/scalable/apps/vorlin.svg
[ -f "$svg" ] || fail "no scalable icon in the hicolor theme"
xmllint --noout "$svg" 2>"$WORK/svg.err" || fail "the scalable icon is not well formed: $(head -n 3 "$WORK/svg.err")"
if command -v rsvg-convert >/dev/null; then
    rsvg-convert -w 48 -h 48 -o "$WORK/svg.png" "$svg" || fail "rsvg-convert cannot render the scalable icon"
fi
pass "Icon=vorlin: PNG files of the hicolor theme on a transparent background, each of its folder's size:$sizes; and the scalable SVG"

# MATE's theme: a desktop entry under applications/screensavers that runs the screensaver of
# this prefix on the root window, in the category MATE's screensaver menu reads. The only remark
# desktop-file-validate may make is that Screensaver is not one of the menus' main categories.
for tree_and_prefix in "$WORK/root/usr|/usr" "$WORK/prefix|$WORK/prefix"; do
    theme=${tree_and_prefix%|*}/share/applications/screensavers/vorlin.desktop
    prefix=${tree_and_prefix#*|}
    for expected in "Exec=$prefix/libexec/xscreensaver/vorlin --root" "TryExec=$prefix/libexec/xscreensaver/vorlin" \
        'Categories=Screensaver;' 'Type=Application' 'Name=Vorlin'; do
        grep -qxF -- "$expected" "$theme" || fail "the MATE theme under $prefix has no line $expected: $(cat "$theme")"
    done
done
remarks=$(desktop-file-validate "$tree/share/applications/screensavers/vorlin.desktop" 2>&1 | grep -v 'hint: value "Screensaver;" for key "Categories"' || true)
[ -z "$remarks" ] || fail "desktop-file-validate on the MATE theme: $remarks"
pass "the MATE theme runs <prefix>/libexec/xscreensaver/vorlin --root, for /usr and for a prefix of its own"

# AppStream: valid offline, the component of the desktop entry and the program, with a screenshot
# and a content rating.
metainfo=$tree/share/metainfo/org.example.vorlin.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$WORK/appstream.log" 2>&1 ||
    fail "appstreamcli validate --no-net: $(cat "$WORK/appstream.log")"
grep -q 'Validation was successful\.$' "$WORK/appstream.log" || fail "appstreamcli has remarks: $(cat "$WORK/appstream.log")"
metainfo_value() {
    xmllint --xpath "$1" "$metainfo" 2>/dev/null
}
for expected in 'string(/component/id)|org.example.vorlin' 'string(/component/@type)|desktop-application' \
    'string(/component/launchable[@type="desktop-id"])|vorlin.desktop' 'string(/component/provides/binary)|vorlin' \
    'string(/component/content_rating/@type)|oars-1.1' 'count(/component/screenshots/screenshot/image)|1' \
    'string(/component/project_license)|MIT'; do
    query=${expected%%|*}
    value=$(metainfo_value "$query")
    [ "$value" = "${expected#*|}" ] || fail "metainfo: $query is \"$value\", expected \"${expected#*|}\""
done
release=$(metainfo_value 'string(/component/releases/release[1]/@version)')
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the project's version $version"
pass "AppStream metainfo valid (appstreamcli --pedantic, offline): vorlin.desktop, a screenshot, OARS rating, release $release"

# The installed page PAGE of NAME in SECTION: `man -w SECTION NAME` finds it; man renders it
# without a warning, groff with every warning on as well; its header is NAME(SECTION), the name
# in capitals; its text, as one line whatever the line breaks, says each PHRASE; and whatis and
# apropos, which read the NAME section, find it (a malformed one drops the page from both).
# The rendered page is left in $WORK/NAME.txt.
check_page() {
    local page=$1 section=$2 name=$3
    shift 3
    local title="$name($section)" located phrase whatis_line
    located=$(MANPATH=$tree/share/man man -w "$section" "$name" 2>&1) ||
        fail "man -w $section $name does not find the page: $located"
    [ "$located" = "$page" ] || fail "man -w $section $name finds $located, expected $page"
    MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$page" >"$WORK/$name.txt" 2>"$WORK/$name.err" ||
        fail "man -l cannot render $title: $(head -n 5 "$WORK/$name.err")"
    [ ! -s "$WORK/$name.err" ] || fail "man -l warns about $title: $(head -n 10 "$WORK/$name.err")"
    gzip -dc "$page" | groff -ww -z -man 2>"$WORK/$name-groff.err" ||
        fail "groff rejects $title: $(head -n 5 "$WORK/$name-groff.err")"
    [ ! -s "$WORK/$name-groff.err" ] || fail "groff -ww warns about $title: $(head -n 10 "$WORK/$name-groff.err")"
    head -n 1 "$WORK/$name.txt" | grep -q "^${name^^}($section) " ||
        fail "the header of $title is not ${name^^}($section): $(head -n 1 "$WORK/$name.txt")"
    tr -s ' \n' '  ' <"$WORK/$name.txt" >"$WORK/$name.flat"
    for phrase in "$@"; do
        grep -qF -- "$phrase" "$WORK/$name.flat" || fail "the rendered $title does not say \"$phrase\""
    done
    whatis_line=$(lexgrog "$page" 2>&1) || fail "lexgrog cannot parse the NAME section of $title: $whatis_line"
    [[ $whatis_line == *"\"$name - "* ]] || fail "the NAME section of $title reads as: $whatis_line"
    pass "$title: man -w $section $name finds it; man -l and groff -ww render it without a warning; it says its $# phrases; NAME reads as ${whatis_line#*: }"
}

# The program's page covers options, keys, frame rate, exit status and needs.
check_page "$page" 6 vorlin 'NAME' 'SYNOPSIS' 'no options of its own' '-display display' '-geometry' 'ends the program' \
    'KEYS' 'Num Lock' 'FRAME RATE' 'vblank_mode' 'EXIT STATUS' '128+N' 'X display with OpenGL'
# man finds it by its name alone too, as the "Documentation" button of xscreensaver-settings asks
# for it (man:vorlin, or man vorlin).
located=$(MANPATH=$tree/share/man man -w vorlin 2>&1) || fail "man -w vorlin does not find the page: $located"
[ "$located" = "$page" ] || fail "man -w vorlin finds $located, expected $page"
# Reached from the screensaver's settings, the page says first how to use it as a screensaver:
# the section after SYNOPSIS.
mapfile -t headings < <(grep -E '^[A-Z][A-Z ]+$' "$WORK/vorlin.txt")
[ "${headings[2]:-}" = "AS A SCREENSAVER" ] ||
    fail "the page's third section is \"${headings[2]:-}\", not AS A SCREENSAVER: ${headings[*]}"
sed -n '/^AS A SCREENSAVER$/,/^DESCRIPTION$/p' "$WORK/vorlin.txt" | tr -s ' \n' '  ' >"$WORK/screensaver.flat"
for phrase in 'GL: vorlin --root \n\' 'programs:' 'Only One Screen Saver' 'vorlin-saver(6x)'; do
    grep -qF -- "$phrase" "$WORK/screensaver.flat" || fail "the page's section AS A SCREENSAVER does not say \"$phrase\""
done
pass "man -w vorlin, as the screensaver settings' Documentation button asks, finds the page; its first section after SYNOPSIS says how to use it as a screensaver"

# --- the screensaver
saver_page=$tree/share/man/man6/vorlin-saver.6x.gz
check_page "$saver_page" 6x vorlin-saver 'TURNING IT ON' 'GL: vorlin --root \n\' 'programs:' 'xscreensaver-settings' \
    '/usr/libexec/xscreensaver' '--window-id id' 'XSCREENSAVER_WINDOW' '--delay microseconds' 'default is 30000' '--fps' \
    'SEVERAL SCREENS' 'number of the window' 's screen' 'EXIT STATUS' 'waits, using no processor time' 'man vorlin' \
    'Only One Screen Saver' 'ends the saver by that signal' '143 for SIGTERM' 'X connection to' 'LP_NUM_THREADS'
# Its page has a name of its own: `man vorlin` finds the program's page and no other.
located=$(MANPATH=$tree/share/man man -aw vorlin 2>&1)
[ "$located" = "$page" ] || fail "man -aw vorlin finds more than the program's page: $located"
pass "man -aw vorlin finds the program's page and not the saver's"

# The settings description in the form XScreenSaver's settings read: the label, a "Frame rate"
# slider for --delay in microseconds, inverted, from 30000, and a "Show frame rate" checkbox.
xml=$tree/share/xscreensaver/config/vorlin.xml
xmllint --noout "$xml" 2>"$WORK/xml.err" || fail "vorlin.xml is not well formed: $(head -n 3 "$WORK/xml.err")"
xpath() {
    xmllint --xpath "$1" "$xml" 2>/dev/null
}
for expected in 'string(/screensaver/@name)|vorlin' 'string(/screensaver/@_label)|Vorlin' \
    'string(/screensaver/@gl)|yes' \
    'string(/screensaver/number[@id="delay"]/@arg)|--delay %' \
    'string(/screensaver/number[@id="delay"]/@type)|slider' \
    'string(/screensaver/number[@id="delay"]/@_label)|Frame rate' \
    'string(/screensaver/number[@id="delay"]/@default)|30000' \
    'string(/screensaver/number[@id="delay"]/@convert)|invert' \
    'string(/screensaver/boolean[@arg-set="--fps"]/@_label)|Show frame rate' \
    'count(/screensaver/*[@arg or @arg-set])|3'; do
    query=${expected%%|*}
    value=$(xpath "$query")
    [ "$value" = "${expected#*|}" ] || fail "vorlin.xml: $query is \"$value\", expected \"${expected#*|}\""
done
low=$(xpath 'string(/screensaver/number[@id="delay"]/@low)')
high=$(xpath 'string(/screensaver/number[@id="delay"]/@high)')
[ "$low" -le 30000 ] && [ "$high" -ge 30000 ] && [ "$high" -le 10000000 ] ||
    fail "vorlin.xml: the slider's range $low..$high does not hold the default or exceeds the saver's 10000000"
# Its fastest end is 100 frames a second: never --delay 0, which draws as fast as the machine
# can (the command line may still ask for it).
[ "$low" -eq 10000 ] || fail "vorlin.xml: the slider's fastest end is --delay $low, not 10000 (100 frames a second)"
description=$(xpath 'string(/screensaver/_description)' | tr -s ' \n' '  ')
[[ $description == *ribbon* ]] || fail "vorlin.xml has no description of the ribbon: $description"
pass "vorlin.xml: label Vorlin, a Frame rate slider for --delay ($low..$high, 30000, inverted), a Show frame rate checkbox for --fps"

# The installed screensaver is the built one and runs.
"$tree/libexec/xscreensaver/vorlin" --help >"$WORK/saver-help.txt" 2>&1 ||
    fail "the installed screensaver's --help ended with status $?"
grep -q '^usage: vorlin ' "$WORK/saver-help.txt" || fail "the installed screensaver's --help: $(head -n 2 "$WORK/saver-help.txt")"
pass "the installed screensaver runs: --help prints its usage"

# --- the Wayland front end
[ "$wayland" = ON ] || exit 0
wayland_page=$tree/share/man/man6/vorlin-wayland.6.gz
check_page "$wayland_page" 6 vorlin-wayland 'SYNOPSIS' '--fullscreen' '--background' '--overlay' '--delay microseconds' \
    'default is 30000' '--fps' 'layer shell' "swayidle -w timeout 300 'vorlin-wayland --overlay'" \
    'exec vorlin-wayland --background' 'KDE Plasma' 'Autostart' 'GNOME' 'Xwayland' 'SEVERAL OUTPUTS' 'One process draws every output' \
    'STANDING STILL' '--on-battery keep' 'EXIT STATUS' 'use --fullscreen instead'
"$tree/bin/vorlin-wayland" --help >"$WORK/wayland-help.txt" 2>&1 || fail "the installed vorlin-wayland --help ended with status $?"
grep -q '^usage: vorlin-wayland ' "$WORK/wayland-help.txt" || fail "the installed vorlin-wayland --help: $(head -n 2 "$WORK/wayland-help.txt")"
# Software centres find the package by the command too.
[ "$(metainfo_value 'count(/component/provides/binary[text()="vorlin-wayland"])')" = 1 ] ||
    fail "the AppStream metainfo does not name vorlin-wayland among the binaries it provides"
pass "the Wayland front end: bin/vorlin-wayland runs (--help prints its usage); the AppStream metainfo provides it"

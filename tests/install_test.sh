#!/usr/bin/env bash
# `cmake --install` of the build: exactly the program, its compressed manual page, its desktop
# entry, its copyright file and changelog, at the places a desktop, man and Debian look for them,
# under any prefix; the entry validates and the page renders without a warning.
# Usage: install_test.sh BUILD_DIR
# shellcheck source=lib/harness.sh
source "$(dirname "$0")/lib/harness.sh"
build_dir=$1

require_tools cmake desktop-file-validate man groff lexgrog gzip

expected_files="bin/vorlin
share/applications/vorlin.desktop
share/doc/vorlin/changelog.gz
share/doc/vorlin/copyright
share/man/man6/vorlin.6.gz"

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

    [ "$(stat -c %a "$tree/bin/vorlin")" = 755 ] || fail "bin/vorlin is not mode 755"
    local file
    for file in share/man/man6/vorlin.6.gz share/applications/vorlin.desktop share/doc/vorlin/changelog.gz \
        share/doc/vorlin/copyright; do
        [ "$(stat -c %a "$tree/$file")" = 644 ] || fail "$file is not mode 644"
    done
    pass "install with prefix $prefix${root:+ into DESTDIR} holds exactly the program, its page, entry and documents"
}

# A distribution's layout staged in a DESTDIR, and a user's own prefix installed directly.
check_install "$WORK/root" /usr
check_install "" "$WORK/prefix"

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

# man finds the page by its section in the installed tree.
located=$(MANPATH=$tree/share/man man -w 6 vorlin 2>&1) || fail "man -w 6 vorlin does not find the page: $located"
[ "$located" = "$page" ] || fail "man -w 6 vorlin finds $located, expected $page"

# Rendering: no warning from man, none from groff with every warning on.
MANWIDTH=80 MANPAGER=cat PAGER=cat man --warnings -l "$page" >"$WORK/page.txt" 2>"$WORK/page.err" ||
    fail "man -l cannot render the page: $(head -n 5 "$WORK/page.err")"
[ ! -s "$WORK/page.err" ] || fail "man -l warns: $(head -n 10 "$WORK/page.err")"
gzip -dc "$page" | groff -ww -z -man 2>"$WORK/groff.err" || fail "groff rejects the page: $(head -n 5 "$WORK/groff.err")"
[ ! -s "$WORK/groff.err" ] || fail "groff -ww warns: $(head -n 10 "$WORK/groff.err")"
pass "man -l and groff -ww render the page without a warning"

# The rendered page is the program's own page and says what a user must know.
head -n 1 "$WORK/page.txt" | grep -q '^VORLIN(6) ' || fail "the page's header is not VORLIN(6): $(head -n 1 "$WORK/page.txt")"
# Phrases are looked for in the text as one line, whatever the line breaks.
tr -s ' \n' '  ' <"$WORK/page.txt" >"$WORK/page.flat"
for phrase in 'NAME' 'SYNOPSIS' 'no options of its own' '-display display' '-geometry' 'ends the program' \
    'KEYS' 'Num Lock' 'FRAME RATE' 'vblank_mode' 'EXIT STATUS' '128+N' 'X display with OpenGL'; do
    grep -qF -- "$phrase" "$WORK/page.flat" || fail "the rendered page does not say \"$phrase\""
done
# whatis and apropos read the NAME section; a malformed one drops the program from both.
whatis_line=$(lexgrog "$page" 2>&1) || fail "lexgrog cannot parse the NAME section: $whatis_line"
[[ $whatis_line == *'"vorlin - '* ]] || fail "the NAME section reads as: $whatis_line"
pass "the page covers options, keys, frame rate, exit status and needs; NAME reads as ${whatis_line#*: }"

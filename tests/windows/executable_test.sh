#!/usr/bin/env bash
# A Windows program of the project is self-contained: it imports only DLLs that every Windows
# has, none of the toolchain's runtime (libstdc++, libgcc, winpthread) nor a freeglut DLL; and it
# is the kind of program it should be: both GUI programs (Windows would open a console window
# beside a console one), whose version resources name them and give the project's version.
# Usage: executable_test.sh PROGRAM console|gui [NAME VERSION]
#   NAME: the name its version resource (and a screensaver's string 1, the screensaver list's
#   name) must give; VERSION: the file and product version it must give.
source "$(dirname "$0")/../../lib/harness.sh"
exe=$1 kind=$2 name=${3:-} expected_version=${4:-}
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
command -v "$objdump" >/dev/null 2>&1 || skip_or_fail "$objdump is missing (run tools/build-windows.sh as root)"

# Windows' own system DLLs (advapi32 for the registry, which freeglut's joystick code and the
# screensaver's settings read; comctl32 for the settings dialog's slider), and
# its C runtime: the classic msvcrt, or the Universal CRT's api-ms-win-crt-* sets.
allowed='^(kernel32|user32|gdi32|advapi32|comctl32|opengl32|glu32|winmm|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'

dump=$("$objdump" -p "$exe") || fail "$objdump could not read $exe"
grep -q 'file format pei-x86-64' <<<"$dump" || fail "$exe is not a 64-bit Windows program"
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump" | sort -u)
[ -n "$imports" ] || fail "no imported DLLs found in $exe"
echo "imports: $(tr '\n' ' ' <<<"$imports")"

foreign=$(grep -Ev "$allowed" <<<"$imports")
[ -z "$foreign" ] || fail "$exe imports DLLs that Windows does not ship: $(tr '\n' ' ' <<<"$foreign")"
# The graphics and the clock come from the system, so these must be among them.
for dll in opengl32.dll glu32.dll winmm.dll; do
    grep -qx "$dll" <<<"$imports" || fail "$exe does not import $dll"
done
pass "imports only DLLs that every Windows has"

subsystem=$(awk '$1 == "Subsystem" {print $2}' <<<"$dump")
case $kind in
console)
    # Started by double-click it gets a console window of its own.
    [ "$subsystem" = 00000003 ] || fail "$exe has subsystem $subsystem, not 3 (console)"
    pass "a console program (subsystem 3, Windows CUI)"
    ;;
gui)
    [ "$subsystem" = 00000002 ] || fail "$exe has subsystem $subsystem, not 2 (GUI)"
    pass "a GUI program (subsystem 2, Windows GUI): no console window"
    ;;
*)
    fail "usage: executable_test.sh PROGRAM console|gui [NAME]"
    ;;
esac

if [ -n "$name" ]; then
    command -v "$windres" >/dev/null 2>&1 || skip_or_fail "$windres is missing"
    resources=$("$windres" -i "$exe" -O rc 2>&1) || fail "$windres could not read the resources of $exe: $resources"
    for value in FileDescription ProductName; do
        grep -qE "VALUE \"$value\", \"$name\"$" <<<"$resources" ||
            fail "the version resource's $value is not \"$name\": $(grep -F "$value" <<<"$resources")"
    done
    # String 1 is the name the screensaver settings list shows.
    if [[ $exe == *.scr ]]; then
        grep -qE "^ *1, \"$name\"$" <<<"$resources" || fail "string 1 is not \"$name\""
    fi
    for value in FileVersion ProductVersion; do
        version=$(awk -F'"' "/VALUE \"$value\"/ {print \$4}" <<<"$resources")
        [ "$version" = "$expected_version" ] || fail "the version resource's $value is '$version', not '$expected_version'"
    done
    dotted=$(sed -n 's/^ *FILEVERSION *//p' <<<"$resources" | tr -d ' ')
    [ "$dotted" = "${expected_version//./,},0" ] || fail "the version resource's FILEVERSION is $dotted"
    pass "its resources name it \"$name\" (description, product; string 1 in a screensaver), version $version ($dotted)"
fi

#!/usr/bin/env bash
# The Windows program is a self-contained console program: it imports only DLLs that every
# Windows has, none of the toolchain's runtime (libstdc++, libgcc, winpthread) nor a freeglut DLL.
# Usage: executable_test.sh VORLIN_EXE
source "$(dirname "$0")/../lib/harness.sh"
exe=$1
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null 2>&1 || skip_or_fail "$objdump is missing (run tools/build-windows.sh as root)"

# Windows' own system DLLs (advapi32 for the registry, which freeglut's joystick code reads), and
# its C runtime: the classic msvcrt, or the Universal CRT's api-ms-win-crt-* sets.
allowed='^(kernel32|user32|gdi32|advapi32|opengl32|glu32|winmm|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'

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

# A console program, as on Linux: started by double-click it gets a console window of its own.
subsystem=$(awk '$1 == "Subsystem" {print $2}' <<<"$dump")
[ "$subsystem" = 00000003 ] || fail "$exe has subsystem $subsystem, not 3 (console)"
pass "a console program (subsystem 3, Windows CUI)"

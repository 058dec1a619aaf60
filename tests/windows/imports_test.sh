#!/usr/bin/env bash
# The Windows program is self-contained: it imports only DLLs that every Windows has, and none of
# the toolchain's runtime (libstdc++, libgcc, winpthread) nor a freeglut DLL.
# Usage: imports_test.sh VORLIN_EXE
set -u
exe=$1
objdump=x86_64-w64-mingw32-objdump
if ! command -v "$objdump" >/dev/null 2>&1; then
    [ "${CI:-}" = "true" ] && { echo "FAIL: $objdump is missing" >&2; exit 1; }
    echo "SKIP: $objdump is missing (run tools/build-windows.sh as root)"
    exit 77
fi

# Windows' own system DLLs (advapi32 for the registry, which freeglut's joystick code reads), and
# its C runtime: the classic msvcrt, or the Universal CRT's api-ms-win-crt-* sets.
allowed='^(kernel32|user32|gdi32|advapi32|opengl32|glu32|winmm|msvcrt|api-ms-win-crt-[a-z0-9-]+)\.dll$'

dump=$("$objdump" -p "$exe") || { echo "FAIL: $objdump could not read $exe" >&2; exit 1; }
grep -q 'file format pei-x86-64' <<<"$dump" || { echo "FAIL: $exe is not a 64-bit Windows program" >&2; exit 1; }
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$dump" | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imported DLLs found in $exe" >&2; exit 1; }
echo "imports: $(tr '\n' ' ' <<<"$imports")"

status=0
while read -r dll; do
    if ! grep -Eq "$allowed" <<<"$dll"; then
        echo "FAIL: $exe imports $dll, which Windows does not ship" >&2
        status=1
    fi
done <<<"$imports"
# The graphics and the clock come from the system, so these must be among them.
for dll in opengl32.dll glu32.dll winmm.dll; do
    grep -qx "$dll" <<<"$imports" || { echo "FAIL: $exe does not import $dll" >&2; status=1; }
done
[ $status -eq 0 ] && echo "ok: $exe imports only system DLLs"
exit $status

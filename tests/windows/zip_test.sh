#!/usr/bin/env bash
# The zip a Windows user downloads: one folder holding the program and the screensaver as built,
# a README for Windows users and freeglut's licence, both with Windows line ends.
# Usage: zip_test.sh ZIP VORLIN_EXE VORLIN_SCR
source "$(dirname "$0")/../../lib/harness.sh"
zip=$1 exe=$2 scr=$3
require_tools unzip
[ -f "$zip" ] || fail "no zip at $zip (tools/build-windows.sh writes it)"
folder=$(basename "$zip" .zip)

listing=$(unzip -Z1 "$zip" | sort) || fail "unzip cannot read $zip"
expected=$(printf '%s\n' "$folder/" "$folder/FREEGLUT-LICENSE.txt" "$folder/README.txt" "$folder/vorlin.exe" \
    "$folder/vorlin.scr")
[ "$listing" = "$expected" ] || fail "$zip holds: $(tr '\n' ' ' <<<"$listing")"
pass "one folder, $folder, with vorlin.exe, vorlin.scr, README.txt and FREEGLUT-LICENSE.txt"

unzip -q "$zip" -d "$WORK"
cmp -s "$WORK/$folder/vorlin.exe" "$exe" || fail "the zip's vorlin.exe is not the program as built"
cmp -s "$WORK/$folder/vorlin.scr" "$scr" || fail "the zip's vorlin.scr is not the screensaver as built"
pass "its vorlin.exe and vorlin.scr are the program and the screensaver as built"

for text in README.txt FREEGLUT-LICENSE.txt; do
    lines=$(wc -l <"$WORK/$folder/$text")
    crlf=$(grep -c $'\r$' "$WORK/$folder/$text")
    [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] ||
        fail "$text: $crlf of $lines lines end in CRLF"
done
grep -q 'Freeglut Copyright' "$WORK/$folder/FREEGLUT-LICENSE.txt" ||
    fail "FREEGLUT-LICENSE.txt is not freeglut's licence"
for named in vorlin.exe vorlin.scr Install /s /p /c -geometry; do
    grep -qF -- "$named" "$WORK/$folder/README.txt" || fail "README.txt does not mention $named"
done
pass "README.txt and freeglut's licence, with Windows line ends"

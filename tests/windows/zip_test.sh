#!/usr/bin/env bash
# The zip a Windows user downloads: one folder holding the program as built, a README for
# Windows users and freeglut's licence, both with Windows line ends.
# Usage: zip_test.sh ZIP VORLIN_EXE
source "$(dirname "$0")/../lib/harness.sh"
zip=$1 exe=$2
require_tools unzip
[ -f "$zip" ] || fail "no zip at $zip (tools/build-windows.sh writes it)"
folder=$(basename "$zip" .zip)

listing=$(unzip -Z1 "$zip" | sort) || fail "unzip cannot read $zip"
expected=$(printf '%s\n' "$folder/" "$folder/FREEGLUT-LICENSE.txt" "$folder/README.txt" "$folder/vorlin.exe")
[ "$listing" = "$expected" ] || fail "$zip holds: $(tr '\n' ' ' <<<"$listing")"
pass "one folder, $folder, with vorlin.exe, README.txt and FREEGLUT-LICENSE.txt"

unzip -q "$zip" -d "$WORK"
cmp -s "$WORK/$folder/vorlin.exe" "$exe" || fail "the zip's vorlin.exe is not the program as built"
pass "its vorlin.exe is the program as built"

for text in README.txt FREEGLUT-LICENSE.txt; do
    lines=$(wc -l <"$WORK/$folder/$text")
    crlf=$(grep -c $'\r$' "$WORK/$folder/$text")
    [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] ||
        fail "$text: $crlf of $lines lines end in CRLF"
done
grep -q 'Freeglut Copyright' "$WORK/$folder/FREEGLUT-LICENSE.txt" ||
    fail "FREEGLUT-LICENSE.txt is not freeglut's licence"
grep -q 'vorlin.exe' "$WORK/$folder/README.txt" || fail "README.txt does not name the program"
pass "README.txt and freeglut's licence, with Windows line ends"

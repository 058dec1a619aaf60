#!/usr/bin/env bash
# The zip a Windows user downloads: one folder holding the program and the screensaver as built,
# each with the program's icon, a README for Windows users, Vorlin's licence and freeglut's, the
# texts with Windows line ends.
# Usage: zip_test.sh ZIP VORLIN_EXE VORLIN_SCR
source "$(dirname "$0")/../../lib/harness.sh"
zip=$1 exe=$2 scr=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
windres=x86_64-w64-mingw32-windres
require_tools unzip node "$windres"
[ -f "$zip" ] || fail "no zip at $zip (tools/build-windows.sh writes it)"
folder=$(basename "$zip" .zip)

listing=$(unzip -Z1 "$zip" | sort) || fail "unzip cannot read $zip"
expected=$(printf '%s\n' "$folder/" "$folder/FREEGLUT-LICENSE.txt" "$folder/LICENSE.txt" "$folder/README.txt" \
    "$folder/vorlin.exe" "$folder/vorlin.scr")
[ "$listing" = "$expected" ] || fail "$zip holds: $(tr '\n' ' ' <<<"$listing")"
pass "one folder, $folder, with vorlin.exe, vorlin.scr, README.txt, LICENSE.txt and FREEGLUT-LICENSE.txt"

unzip -q "$zip" -d "$WORK"
cmp -s "$WORK/$folder/vorlin.exe" "$exe" || fail "the zip's vorlin.exe is not the program as built"
cmp -s "$WORK/$folder/vorlin.scr" "$scr" || fail "the zip's vorlin.scr is not the screensaver as built"
pass "its vorlin.exe and vorlin.scr are the program and the screensaver as built"

for text in README.txt LICENSE.txt FREEGLUT-LICENSE.txt; do
    lines=$(wc -l <"$WORK/$folder/$text")
    crlf=$(grep -c $'\r$' "$WORK/$folder/$text")
    [ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] ||
        fail "$text: $crlf of $lines lines end in CRLF"
done
grep -q 'Freeglut Copyright' "$WORK/$folder/FREEGLUT-LICENSE.txt" ||
    fail "FREEGLUT-LICENSE.txt is not freeglut's licence"
tr -d '\r' <"$WORK/$folder/LICENSE.txt" | cmp -s - "$root/LICENSE" ||
    fail "LICENSE.txt is not Vorlin's LICENSE"
for named in vorlin.exe vorlin.scr Install /s /p /c -geometry Configure 64-bit LICENSE.txt \
    'HKEY_CURRENT_USER\Software\Vorlin'; do
    grep -qF -- "$named" "$WORK/$folder/README.txt" || fail "README.txt does not mention $named"
done
pass "README.txt, Vorlin's licence and freeglut's, with Windows line ends"

# Each program's icon: an icon group of as many pictures as data/windows/vorlin.ico has, and
# each of that file's pictures, byte for byte, in the program.
icon=$root/data/windows/vorlin.ico
pictures=$(od -An -tu2 -j4 -N2 "$icon" | tr -d ' ')
for program in vorlin.exe vorlin.scr; do
    group=$("$windres" -i "$WORK/$folder/$program" -O rc | sed -n '/RT_GROUP_ICON/,/^END/p')
    grep -q "Has $pictures elements" <<<"$group" ||
        fail "$program has no icon group of $pictures pictures: $(head -n 3 <<<"$group")"
    node -e '
        const fs = require("fs");
        const icon = fs.readFileSync(process.argv[1]), program = fs.readFileSync(process.argv[2]);
        for (let i = 0; i < icon.readUInt16LE(4); ++i) {
            const size = icon.readUInt32LE(6 + 16 * i + 8), at = icon.readUInt32LE(6 + 16 * i + 12);
            if (program.indexOf(icon.subarray(at, at + size)) < 0) {
                console.error(`picture ${i + 1} of the icon is not in the program`);
                process.exit(1);
            }
        }' "$icon" "$WORK/$folder/$program" || fail "$program does not hold data/windows/vorlin.ico"
done
pass "vorlin.exe and vorlin.scr each hold the icon, data/windows/vorlin.ico, all $pictures pictures"

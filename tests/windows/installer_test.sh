#!/usr/bin/env bash
# The MSI installer under Wine, in its own X server and Wine prefix: installed silently over an
# older version of itself (made here from the same template), it leaves one uninstall entry,
# with its version and publisher; vorlin.exe under Program Files with the texts, a Start-menu
# entry that starts it, and vorlin.scr in System32, where the Screen Saver settings look, which
# runs full screen with the ribbon and ends on a key. Uninstalled silently, it leaves no file and
# no registry entry of Vorlin.
# Usage: installer_test.sh MSI VORLIN_EXE VORLIN_SCR VERSION
source "$(dirname "$0")/../../lib/xserver.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"
source "$(dirname "$0")/../../lib/reproducible_files.sh"
source "$(dirname "$0")/../../lib/windows_downloads.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
msi=$1 exe=$2 scr=$3 version=$4
[ -f "$msi" ] || fail "no installer at $msi (tools/build-windows.sh writes it)"
require_tools wine wixl msibuild faketime xwd convert
/usr/bin/python3 -c 'import uuid' || skip_or_fail "/usr/bin/python3 is missing"

screen_width=640 screen_height=480
xserver_start "${screen_width}x${screen_height}x24"
# Wine's menu builder would copy the Start-menu entry into the desktop menus of this machine's
# user (~/.local/share/applications): off, the entry stays in the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine_prefix_start
drive=$WINEPREFIX/drive_c
program_folder="$drive/Program Files/Vorlin"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# msiexec ARGUMENTS...: Windows Installer, with its log in $WORK/msiexec.log; fails unless it
# ends with status 0.
msiexec() {
    timeout 120 wine msiexec "$@" /qn /l*v "$(winepath -w "$WORK/msiexec.log")" >/dev/null 2>&1 ||
        fail "msiexec $* ended with status $?: $(iconv -f UTF-16LE -t UTF-8 "$WORK/msiexec.log" 2>/dev/null | grep -i -m 5 'error\|return value 3')"
}

# The uninstall entries whose DisplayName is Vorlin, as "DisplayVersion|Publisher" lines.
vorlin_uninstall_entries() {
    timeout 30 wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY_/ { if (name == "Vorlin") print version "|" publisher; name = version = publisher = "" }
        $1 == "DisplayName" { $1 = $2 = ""; sub(/^ +/, ""); name = $0 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { $1 = $2 = ""; sub(/^ +/, ""); publisher = $0 }
        END { if (name == "Vorlin") print version "|" publisher }'
}

# --- an older version first, then this one over it
older=$WORK/older/vorlin-0.9.0-x64.msi
mkdir -p "$WORK/older/stage"
cp "$exe" "$scr" "$WORK/older/stage/"
for text in README.txt LICENSE.txt FREEGLUT-LICENSE.txt; do
    echo "Vorlin 0.9.0" >"$WORK/older/stage/$text"
done
windows_msi "$older" "$WORK/older/stage" "$root" 0.9.0 "" >"$WORK/older.log" 2>&1 ||
    fail "cannot build the older installer: $(tail -n 5 "$WORK/older.log")"
msiexec /i "$(winepath -w "$older")"
[ "$(vorlin_uninstall_entries)" = "0.9.0|Vorlin developers" ] ||
    fail "after the older installer the uninstall entries are: $(vorlin_uninstall_entries)"
pass "the older installer (0.9.0) installs silently"

msiexec /i "$(winepath -w "$msi")"
entries=$(vorlin_uninstall_entries)
[ "$entries" = "$version|Vorlin developers" ] ||
    fail "after the upgrade the uninstall entries of Vorlin are: $(tr '\n' ';' <<<"$entries") (expected one, $version by Vorlin developers)"
pass "msiexec /i /qn over 0.9.0: status 0, one uninstall entry, DisplayVersion $version, Publisher Vorlin developers"

# --- the files
cmp -s "$program_folder/vorlin.exe" "$exe" || fail "Program Files\\Vorlin\\vorlin.exe is not the program as built"
cmp -s "$drive/windows/system32/vorlin.scr" "$scr" || fail "System32\\vorlin.scr is not the screensaver as built"
for text in README.txt LICENSE.txt FREEGLUT-LICENSE.txt; do
    [ -s "$program_folder/$text" ] && ! grep -q 'Vorlin 0.9.0' "$program_folder/$text" ||
        fail "Program Files\\Vorlin\\$text is missing or still the older version's"
done
# The Start menu's programs: all users' on Windows, where an installer for the machine puts its
# entries; Wine 8 gives the installing user's folder for ProgramMenuFolder.
start_menu_entry=""
for programs in "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs" \
    "$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; do
    [ -f "$programs/Vorlin.lnk" ] && start_menu_entry=$programs/Vorlin.lnk
done
[ -n "$start_menu_entry" ] || fail "no Start-menu entry Vorlin.lnk: $(find "$drive" -name '*.lnk')"
pass "vorlin.exe and the texts in Program Files\\Vorlin, vorlin.scr in System32, Vorlin.lnk in the Start menu"

# The Start-menu entry starts the program: its window, ended by a key.
timeout 30 wine start /unix "$start_menu_entry" >/dev/null 2>&1 || fail "wine start could not open the Start-menu entry"
window_wait
pid=""
for candidate in $(pgrep -f 'vorlin\.exe'); do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$candidate/environ" 2>/dev/null && pid=$candidate
done
press_key "$WINDOW" q
wait_until 10 bash -c '! xdotool search --onlyvisible --name "^Vorlin$" >/dev/null 2>&1' ||
    fail "the program started from the Start menu did not end on a key"
pass "the Start-menu entry starts vorlin.exe${pid:+ (process $pid)}, which opens its window and ends on a key"

# The installed screensaver, as Windows starts it.
program_start wine 'C:\windows\system32\vorlin.scr' /s
window_wait
[ "$(window_size "$WINDOW")" = "${screen_width}x${screen_height}" ] ||
    fail "the installed saver's window is $(window_size "$WINDOW"), not the screen"
wait_for_pink_on_black 10 screenshot "$(root_window)" "$WORK/saver.png" "$screen_width" "$screen_height" 300
xdotool key a
program_wait_exit 5 || fail "the installed saver did not end on a key within 5 s"
[ "$PROGRAM_STATUS" -eq 0 ] || fail "the installed saver ended with status $PROGRAM_STATUS"
pass "the installed vorlin.scr /s covers the screen with the ribbon and ends on a key with status 0"

# --- uninstalling leaves nothing
msiexec /x "$(winepath -w "$msi")"
[ -z "$(vorlin_uninstall_entries)" ] || fail "an uninstall entry of Vorlin is left: $(vorlin_uninstall_entries)"
left=$(find "$drive" -iname '*vorlin*' 2>/dev/null)
[ -z "$left" ] || fail "files left after the uninstall: $left"
timeout 60 wine regedit /E "$(winepath -w "$WORK/registry.reg")" >/dev/null 2>&1 || fail "regedit could not export the registry"
# Values that name the test's own folder (its prefix, its work folder) are Wine's, not Vorlin's.
registry_left=$(iconv -f UTF-16LE -t UTF-8 "$WORK/registry.reg" | grep -i vorlin | grep -v -F "$(basename "$WORK")" || true)
[ -z "$registry_left" ] || fail "registry entries of Vorlin left after the uninstall: $(head -n 10 <<<"$registry_left")"
pass "msiexec /x /qn: status 0; no uninstall entry, no file and no registry entry named Vorlin left"

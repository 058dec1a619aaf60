# shellcheck shell=bash
# A package's files against those `cmake --install` installs, as tests/packaging/installed_files.txt
# lists them: the Debian package, the Debian source package's and the distributions' recipes'.
# Source this file after lib/harness.sh.

# The lines "MODE PATH" of installed_files.txt, its comments left out.
installed_list=$(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/../tests/packaging/installed_files.txt")

# Lines "PERMISSIONS PATH" as ls writes the permissions (-rwxr-xr-x) turned into "MODE PATH"
# lines, 755 and 644; any other permissions are left as they are, so they show as a difference.
file_modes() {
    awk '{ mode = ($1 == "-rwxr-xr-x") ? 755 : ($1 == "-rw-r--r--") ? 644 : $1; print mode, $2 }'
}

# expect_files WHAT LISTING LIBEXEC EXTRA
# The file LISTING of lines "MODE PATH" (directories left out) of the package WHAT holds exactly
# installed_files.txt under /usr, with LIBEXEC as XScreenSaver's parent folder, and the EXTRA
# lines given.
expect_files() {
    local what=$1 listing=$2 libexec=$3 extra=$4 expected
    listing=$(LC_ALL=C sort -k2 <<<"$listing")
    expected=$({
        sed "s| libexec/| $libexec/|" <<<"$installed_list" | awk '{print $1, "/usr/" $2}'
        [ -z "$extra" ] || echo "$extra"
    } | LC_ALL=C sort -k2)
    [ "$listing" = "$expected" ] || fail "$what holds:
$listing
expected exactly:
$expected"
}

# expect_hardened WHAT ROOT LIBEXEC
# The programs of the package WHAT unpacked in ROOT, the executables of installed_files.txt with
# LIBEXEC as XScreenSaver's parent folder: nothing but control-flow protection missing (Debian
# 12's C library cannot give it).
expect_hardened() {
    local what=$1 root=$2 libexec=$3 programs=()
    local program
    for program in $(awk '$1 == 755 {print $2}' <<<"$installed_list" | sed "s|^libexec/|$libexec/|"); do
        programs+=("$root/usr/$program")
    done
    hardening-check --nocfprotection "${programs[@]}" >"$WORK/hardening.log" 2>&1 ||
        fail "$what: hardening-check --nocfprotection finds protections missing:
$(grep -v ': yes' "$WORK/hardening.log")"
}

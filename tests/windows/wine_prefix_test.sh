#!/usr/bin/env bash
# The harness's Wine prefix ends with every process of it: ending only its server (as the
# harness once did) leaves the prefix's own processes behind, which the harness's check must
# catch; wine_prefix_end (wineserver -k) leaves none.
# Usage: wine_prefix_test.sh
source "$(dirname "$0")/../../lib/harness.sh"
source "$(dirname "$0")/../../lib/wine_prefix.sh"

outer_tmp=${TMPDIR:-/tmp}
wine_prefix_start
mapfile -t started < <(wine_prefix_processes)
[ ${#started[@]} -ge 2 ] || fail "only ${#started[@]} Wine processes of the prefix after wineboot"

# The server's own folder, which outlives it, is in the test's folder, not in the TMPDIR the
# test was started with; the prefix names it for the server's clients.
server_folder=$(cat "$WINEPREFIX/wineserver" 2>/dev/null) || fail "the prefix names no server folder"
[ -d "$WORK/tmp/$server_folder" ] && [ ! -e "$outer_tmp/$server_folder" ] ||
    fail "the prefix's server folder $server_folder is not in $WORK/tmp"
pass "the server's folder $server_folder is in the test's own folder"

# The old end: the server alone, with a signal.
kill "$WINESERVER_PID"
wait "$WINESERVER_PID" 2>/dev/null || true
if wine_prefix_expect_none_left 3 2>"$WORK/left.txt"; then
    fail "ending only the server left no process behind, so the check shows nothing here"
fi
grep -q 'Wine processes of .* are left:.*\.exe' "$WORK/left.txt" ||
    fail "the check did not name what was left: $(cat "$WORK/left.txt")"
pass "ending only the server: the check finds what that leaves and fails ($(grep -o "[0-9]* Wine processes" "$WORK/left.txt"))"
[ -z "$(wine_prefix_processes)" ] || fail "the check did not end what it found"

# A new server for the same prefix, a program run through it, then the harness's own end.
wine_prefix_restart
timeout 30 wine cmd /c exit 0 || fail "a program did not run in the restarted prefix"
[ -n "$(wine_prefix_processes)" ] || fail "no Wine processes of the restarted prefix"
wine_prefix_end || fail "wine_prefix_end left Wine processes of the prefix behind"
pass "wineserver -k ends every process of the prefix and the server, and the check then passes"

#!/usr/bin/env bash
# The browser's GL layer, under Node, reports what it does not carry out (unsupported_gl.cpp):
# after each "expect MESSAGE" line the console's next line is MESSAGE, after "expect nothing"
# no console line comes, and nothing else is printed.
# Usage: unsupported_gl_test.sh UNSUPPORTED_GL_JS
source "$(dirname "$0")/../../lib/harness.sh"
program=$1
require_tools node
[ -f "$program" ] || skip_or_fail "no browser build of $program (the web_build test builds it)"
# One file for both streams, so the console's lines stay in order with the expectations.
node --no-experimental-fetch "$program" >"$WORK/output.txt" 2>&1 || {
    cat "$WORK/output.txt"
    fail "the program failed under Node"
}
awk '
    function complain(text) { print "FAIL: " text; bad = 1 }
    /^expect / {
        if (pending != "") complain("no console error: " pending)
        rows++
        pending = substr($0, 8)
        if (pending == "nothing") pending = ""
        next
    }
    {
        if (pending == "") complain("a console line no call asked for: " $0)
        else if ($0 != pending) complain("expected: " pending "\n      got: " $0)
        else reported++
        pending = ""
    }
    END {
        if (pending != "") complain("no console error: " pending)
        printf "%d rows, %d reported as expected\n", rows, reported
        exit bad || rows == 0
    }' "$WORK/output.txt" || fail "the GL layer does not report what it does not support as it should"
pass "every unsupported call and value is reported once by name, the program's own calls not at all"

#!/usr/bin/env bash
# The program's frames raise no GL error and hand the library nothing infinite: runs the checking
# test binary in a real X server. The frames it draws after the ring filled and after the
# zero-sized ones are a pink ribbon on black, more than 100 pixels lit.
# Usage: gl_error_test.sh VORLIN_BINARY GL_ERROR_TEST_BINARY
source "$(dirname "$0")/../../lib/xserver.sh"
checker=$2

require_tools node convert
xserver_start
status=0
timeout 120 "$checker" "$WORK" >"$WORK/stdout" 2>"$WORK/stderr" </dev/null || status=$?
cat "$WORK/stdout"
[ "$status" -ne 124 ] || fail "the frames did not finish within 120 s"
[ "$status" -eq 0 ] || fail "status $status: a frame raised a GL error, left a non-finite projection or was not drawn"
grep -q '^PASS: 0 GL errors in all$' "$WORK/stdout" || fail "no verdict from the test binary"
pass "no GL error at start-up or in any frame"
for picture in after_filling after_zero_sized; do
    expect_pink_on_black "$WORK/$picture.ppm" 300 300 101
    pass "$picture: a pink ribbon on black, ${STATS[lit]} pixels lit"
done

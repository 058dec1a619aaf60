#!/usr/bin/env bash
# The real picture in a real X server with Mesa's software renderer: a pink, lit ribbon on black
# that moves, fills the window after a resize, and survives the window shrinking to nothing.
# Usage: picture_test.sh VORLIN_BINARY
source "$(dirname "$0")/../../lib/xserver.sh"
vorlin=$1
require_tools convert compare

xserver_start
program_start "$vorlin"
window_wait
# Wholly on the screen, so screenshots hold the whole window: the toolkit's default position is
# (-1, -1), one pixel off the screen's edge.
xdotool windowmove --sync "$WINDOW" 0 0

expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 3 300 300 300
program_running || fail "the program ended while it drew"
pass "a pink, lit ribbon on black, and it moves"

# After a resize the picture fills the new window with square pixels: the smaller dimension
# spans +-128 world units at the origin, so the ribbon (within about 230 units of the origin,
# as the camera sees it) stays in a band about the centre; a viewport or projection left at the
# old 300 x 300 would put it in the bottom-left corner or stretch it.
xdotool windowsize "$WINDOW" 1200 200
window_size_wait "$WINDOW" 1200x200
wait_until 20 ribbon_in_band screenshot "$WINDOW" "$WORK/wide.png" 1200 200 100 x 350 850 || true
expect_pink_on_black "$WORK/wide.png" 1200 200 100
[ "${STATS[min_x]}" -ge 350 ] && [ "${STATS[max_x]}" -le 850 ] ||
    fail "in a 1200x200 window the ribbon spans x ${STATS[min_x]}..${STATS[max_x]}, not the band 350..850 about the centre"
pass "resized to 1200x200: the picture fills it, centred, pixels square"

xdotool windowsize "$WINDOW" 200 900
window_size_wait "$WINDOW" 200x900
wait_until 20 ribbon_in_band screenshot "$WINDOW" "$WORK/tall.png" 200 900 100 y 200 700 || true
expect_pink_on_black "$WORK/tall.png" 200 900 100
[ "${STATS[min_y]}" -ge 200 ] && [ "${STATS[max_y]}" -le 700 ] ||
    fail "in a 200x900 window the ribbon spans y ${STATS[min_y]}..${STATS[max_y]}, not the band 200..700 about the centre"
pass "resized to 200x900: the picture fills it, centred, pixels square"

# Shrunk to nothing: X has no window of zero size (xdotool leaves a 0 x 0 request unapplied), so
# the least it allows, 1 x 1, and then unmapped altogether.
xdotool windowsize "$WINDOW" 1 1
window_size_wait "$WINDOW" 1x1
sleep 1  # a second in which it would end, if it did
program_running || fail "the program ended in a 1x1 window"
xdotool windowunmap --sync "$WINDOW"
sleep 1  # the same
program_running || fail "the program ended while its window was unmapped"
xdotool windowmap --sync "$WINDOW"
xdotool windowsize "$WINDOW" 300 300
window_size_wait "$WINDOW" 300x300
expect_moving_ribbon "$WORK/restored.png" "$WORK/restored_later.png" 2 300 300 300
pass "shrunk to 1x1, unmapped and restored: still running and drawing"

quit_with_key "$WINDOW" q 5
pass "ends with status 0 and has written nothing"

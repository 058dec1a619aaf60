#!/usr/bin/env bash
# The real picture in a real X server with Mesa's software renderer: a pink, lit ribbon on black
# that moves, fills the window after a resize, and survives the window shrinking to nothing.
# Usage: picture_test.sh VORLIN_BINARY
source "$(dirname "$0")/xserver.sh"
vorlin=$1
require_tools convert compare

xserver_start
program_start "$vorlin"
window_wait
# Wholly on the screen, so screenshots hold the whole window: the toolkit's default position is
# (-1, -1), one pixel off the screen's edge.
xdotool windowmove --sync "$WINDOW" 0 0

# Prints, for a screenshot: width height black_pixels lit_pixels mean_red mean_green mean_blue
# pink_ordered near_white lit_min_x lit_max_x lit_min_y lit_max_y, with lit pixels as the
# harness defines them; pink_ordered counts lit pixels with red >= blue >= green.
picture_stats() {
    convert "$1" -depth 8 txt:- | awk -v level="$LIT_LEVEL" '
        NR == 1 { split($0, header, /[:,]/); width = header[2] + 0; height = header[3] + 0; next }
        match($0, /\([^)]*\)/) {
            split(substr($0, RSTART + 1, RLENGTH - 2), channel, ",")
            split($1, place, /[,:]/)
            r = channel[1] + 0; g = channel[2] + 0; b = channel[3] + 0; x = place[1] + 0; y = place[2] + 0
            if (r + g + b == 0) black++
            top = r; if (g > top) top = g; if (b > top) top = b
            if (top < level) next
            lit++; red += r; green += g; blue += b
            if (r >= b && b >= g) ordered++
            if (r >= 230 && g >= 200 && b >= 200) white++
            if (lit == 1 || x < min_x) min_x = x; if (lit == 1 || x > max_x) max_x = x
            if (lit == 1 || y < min_y) min_y = y; if (lit == 1 || y > max_y) max_y = y
        }
        END {
            if (lit == 0) { printf "%d %d %d 0 0 0 0 0 0 -1 -1 -1 -1\n", width, height, black; exit }
            printf "%d %d %d %d %.1f %.1f %.1f %d %d %d %d %d %d\n", width, height, black, lit,
                   red / lit, green / lit, blue / lit, ordered, white, min_x, max_x, min_y, max_y
        }'
}

# Sets the stats variables from a screenshot and prints them.
read_stats() {
    read -r width height black lit red green blue ordered white min_x max_x min_y max_y \
        < <(picture_stats "$1")
    echo "$(basename "$1"): ${width}x${height}, black $black, lit $lit (mean red $red green $green" \
        "blue $blue; red >= blue >= green in $ordered; near-white $white), lit x $min_x..$max_x," \
        "y $min_y..$max_y"
}

# Black background and a pink, lit ribbon: lit pixels lead in red, then blue, then green.
expect_pink_on_black() {
    local file=$1 expected_width=$2 expected_height=$3 least_lit=$4
    read_stats "$file"
    [ "$width" -eq "$expected_width" ] && [ "$height" -eq "$expected_height" ] ||
        fail "$file is ${width}x${height}, expected ${expected_width}x${expected_height}"
    [ $((black * 2)) -ge $((width * height)) ] || fail "$file: fewer than half the pixels are black"
    [ "$lit" -ge "$least_lit" ] || fail "$file: only $lit lit pixels, expected $least_lit or more"
    awk -v r="$red" -v g="$green" -v b="$blue" 'BEGIN { exit !(r > b && b > g && r - g >= 8) }' ||
        fail "$file: lit pixels are not pink (mean red $red, green $green, blue $blue)"
    [ $((ordered * 100)) -ge $((lit * 95)) ] ||
        fail "$file: only $ordered of $lit lit pixels have red >= blue >= green"
}

# Pixels that differ between two screenshots.
differing_pixels() {
    compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | awk '{print int($1)}'
}

sleep 6
program_running || fail "the program ended within 6 s"
screenshot "$WINDOW" "$WORK/first.png"
expect_pink_on_black "$WORK/first.png" 300 300 300
pass "after 6 s: a pink, lit ribbon on black"

sleep 3
screenshot "$WINDOW" "$WORK/second.png"
expect_pink_on_black "$WORK/second.png" 300 300 300
changed=$(differing_pixels "$WORK/first.png" "$WORK/second.png")
echo "pixels changed in 3 s: $changed"
[ "$changed" -ge 100 ] || fail "only $changed pixels changed in 3 s: the picture does not move"
pass "the picture moves"

# After a resize the picture fills the new window with square pixels: the smaller dimension
# spans +-128 world units at the origin, so the ribbon (within about 230 units of the origin,
# as the camera sees it) stays in a band about the centre; a viewport or projection left at the
# old 300 x 300 would put it in the bottom-left corner or stretch it.
xdotool windowsize "$WINDOW" 1200 200
window_size_wait "$WINDOW" 1200x200
sleep 1
screenshot "$WINDOW" "$WORK/wide.png"
expect_pink_on_black "$WORK/wide.png" 1200 200 100
[ "$min_x" -ge 350 ] && [ "$max_x" -le 850 ] ||
    fail "in a 1200x200 window the ribbon spans x $min_x..$max_x, not the band 350..850 about the centre"
pass "resized to 1200x200: the picture fills it, centred, pixels square"

xdotool windowsize "$WINDOW" 200 900
window_size_wait "$WINDOW" 200x900
sleep 1
screenshot "$WINDOW" "$WORK/tall.png"
expect_pink_on_black "$WORK/tall.png" 200 900 100
[ "$min_y" -ge 200 ] && [ "$max_y" -le 700 ] ||
    fail "in a 200x900 window the ribbon spans y $min_y..$max_y, not the band 200..700 about the centre"
pass "resized to 200x900: the picture fills it, centred, pixels square"

# Shrunk to nothing: X has no window of zero size (xdotool leaves a 0 x 0 request unapplied), so
# the least it allows, 1 x 1, and then unmapped altogether.
xdotool windowsize "$WINDOW" 1 1
window_size_wait "$WINDOW" 1x1
sleep 1
program_running || fail "the program ended in a 1x1 window"
xdotool windowunmap --sync "$WINDOW"
sleep 1
program_running || fail "the program ended while its window was unmapped"
xdotool windowmap --sync "$WINDOW"
xdotool windowsize "$WINDOW" 300 300
window_size_wait "$WINDOW" 300x300
sleep 1
screenshot "$WINDOW" "$WORK/restored.png"
expect_pink_on_black "$WORK/restored.png" 300 300 300
sleep 2
screenshot "$WINDOW" "$WORK/restored_later.png"
changed=$(differing_pixels "$WORK/restored.png" "$WORK/restored_later.png")
echo "pixels changed in 2 s after the restore: $changed"
[ "$changed" -ge 100 ] || fail "only $changed pixels changed after the restore: not drawing"
pass "shrunk to 1x1, unmapped and restored: still running and drawing"

quit_with_key "$WINDOW" q 5
pass "ends with status 0 and has written nothing"

#!/usr/bin/env bash
# The picture checks of lib/pictures.sh, which the X and the sway harness share, against pictures
# made to order: the boundary of a lit pixel, the same statistics of a picture read as PNG (as
# the browser tests read it) and as PPM (as the harness hands it over), the ribbon check turning
# down a picture without the ribbon, changed pixels above a level, and the lit difference.
# Usage: picture_tool_test.sh
source "$(dirname "$0")/../lib/xserver.sh"
require_tools node convert
# The checks below that must fail keep their pictures in the test's own folder.
export VORLIN_KEPT_PICTURES=$WORK/kept

# Lit starts at 26 of 255 in the brightest channel, whichever channel that is.
convert -size 4x1 xc:black -fill 'rgb(25,25,25)' -draw 'point 0,0' -fill 'rgb(26,0,0)' -draw 'point 1,0' \
    -fill 'rgb(0,26,0)' -draw 'point 2,0' -fill 'rgb(0,0,26)' -draw 'point 3,0' "PNG24:$WORK/levels.png"
read_stats "$WORK/levels.png"
[ "${STATS[lit]}" = 3 ] || fail "levels 25 grey and 26 in red, green and blue: ${STATS[lit]} lit, expected 3"
pass "a pixel is lit from 26 of 255 in any channel on, not at 25"

# A pink ribbon of 2500 pixels, with a lighter edge, on black.
convert -size 300x200 xc:black -fill 'rgb(255,135,171)' -draw 'rectangle 100,50 149,99' \
    -fill 'rgb(250,220,230)' -draw 'rectangle 100,50 149,50' "PNG24:$WORK/pink.png"
stats=$(picture_stats "$WORK/pink.png")
[ "$stats" = "300 200 57500 2500 254.9 136.7 172.2 2500 50 100 149 50 99" ] ||
    fail "the pink picture measures: $stats"
direct=$(node -e "
    const p = require('$PICTURES_JS');
    const s = p.statistics(p.readPicture('$WORK/pink.png'));
    console.log([s.width, s.height, s.black, s.lit, ...s.mean.map((v) => v.toFixed(1)), s.pinkOrdered,
                 s.nearWhite, ...s.box].join(' '));")
[ "$direct" = "$stats" ] || fail "read as PNG the picture measures $direct, as PPM $stats"
# The check gives its figures by name in STATS and leaves a test's own variables of the same
# names alone.
width=640 height=480 lit=7 min_x=-2
expect_pink_on_black "$WORK/pink.png" 300 200 2500
[ "$width $height $lit $min_x" = "640 480 7 -2" ] ||
    fail "the ribbon check changed the test's width height lit min_x to $width $height $lit $min_x"
named="${STATS[width]} ${STATS[height]} ${STATS[black]} ${STATS[lit]} ${STATS[red]} ${STATS[green]}"
named+=" ${STATS[blue]} ${STATS[ordered]} ${STATS[white]} ${STATS[min_x]} ${STATS[max_x]}"
named+=" ${STATS[min_y]} ${STATS[max_y]}"
[ "$named" = "$stats" ] || fail "STATS by name is $named, the picture tool says $stats"
pass "a pink patch on black: $stats, the same read as PNG and as PPM, in STATS by name"

# Pictures without the ribbon fail the check the X tests use, each for its own reason.
convert -size 300x200 xc:black "PNG24:$WORK/black.png"
convert "$WORK/pink.png" -fill 'rgb(60,200,90)' -opaque 'rgb(255,135,171)' "PNG24:$WORK/green.png"
convert -size 300x200 xc:'rgb(255,135,171)' "PNG24:$WORK/all_pink.png"
convert "$WORK/pink.png" -fill 'rgb(0,0,25)' -opaque 'rgb(255,135,171)' -opaque 'rgb(250,220,230)' \
    "PNG24:$WORK/faint.png"
for row in "black:only 0 lit pixels" "green:not pink" "all_pink:fewer than half the pixels are black" \
    "faint:only 0 lit pixels"; do
    picture=${row%%:*}
    reason=${row#*:}
    if (expect_pink_on_black "$WORK/$picture.png" 300 200 100) >"$WORK/check.log" 2>&1; then
        fail "the ribbon check takes $picture.png for a ribbon"
    fi
    grep -q "$reason" "$WORK/check.log" || fail "$picture.png fails for another reason: $(grep FAIL "$WORK/check.log")"
    pass "$picture.png is turned down: $reason"
done
# A failing check keeps the test's pictures, not the picture tool's copies, where it says.
kept=$(sed -n 's/^the test.s pictures are kept in //p' "$WORK/check.log")
[ "$kept" = "$WORK/kept/picture_tool_test-${WORK##*.}" ] ||
    fail "the failing check names '$kept' as the pictures' folder: $(tr '\n' ';' <"$WORK/check.log")"
for picture in faint.png pink.png levels.png; do
    cmp -s "$WORK/$picture" "$kept/$picture" || fail "the failing check did not keep $picture in $kept"
done
! compgen -G "$kept/picture.*.ppm" >/dev/null || fail "the picture tool's own copies were kept in $kept"
pass "a failing check keeps the test's pictures in the folder it names"

# Changed pixels and the correlation of patterns.
changed=$(differing_pixels "$WORK/pink.png" "$WORK/green.png")
[ "$changed" = 2450 ] || fail "pink and green patches differ in $changed pixels, expected 2450"
[ "$(differing_pixels "$WORK/pink.png" "$WORK/pink.png")" = 0 ] || fail "a picture differs from itself"
convert "$WORK/pink.png" -colorspace gray -depth 8 "pgm:$WORK/pink.pgm"
convert "$WORK/pink.png" -flop -colorspace gray -depth 8 "pgm:$WORK/mirrored.pgm"
same=$(pictures correlation "$WORK/pink.pgm" "$WORK/pink.pgm")
mirrored=$(pictures correlation "$WORK/pink.pgm" "$WORK/mirrored.pgm")
[ "$same" = 1.000 ] && awk -v m="$mirrored" 'BEGIN { exit !(m < 0.2) }' ||
    fail "correlation with itself $same, with its mirror image $mirrored"
pass "2450 pixels changed from pink to green, none against itself; correlation 1 with itself, $mirrored mirrored"

# Above a level: pink (255,135,171) and green (60,200,90) are 195 of 255 apart in red at most.
above_194=$(differing_pixels "$WORK/pink.png" "$WORK/green.png" 194)
above_195=$(differing_pixels "$WORK/pink.png" "$WORK/green.png" 195)
[ "$above_194" = 2450 ] && [ "$above_195" = 0 ] ||
    fail "pink and green patches differ by more than 194 in $above_194 pixels (expected 2450), by more than 195 in $above_195 (expected 0)"
pass "changed by more than a level: 2450 pixels above 194, none above 195"

# The lit difference: none against itself, all for two patches apart, and two thirds for a patch
# against one shifted by half its width (the union is 75x50 pixels, of which 2 x 25x50 are lit in
# one only).
convert "$WORK/pink.png" -flop "PNG24:$WORK/flopped.png"
convert -size 300x200 xc:black -fill 'rgb(255,135,171)' -draw 'rectangle 125,50 174,99' "PNG24:$WORK/shifted.png"
convert -size 300x200 xc:black -fill 'rgb(255,135,171)' -draw 'rectangle 100,50 149,99' "PNG24:$WORK/plain.png"
itself=$(lit_difference "$WORK/pink.png" "$WORK/pink.png")
apart=$(lit_difference "$WORK/pink.png" "$WORK/flopped.png")
shifted=$(lit_difference "$WORK/plain.png" "$WORK/shifted.png")
[ "$itself" = 0.000 ] && [ "$apart" = 1.000 ] && [ "$shifted" = 0.667 ] ||
    fail "lit difference with itself $itself (expected 0.000), with a patch apart $apart (1.000), shifted by half $shifted (0.667)"
pass "lit difference: $itself with itself, $apart for patches apart, $shifted for a patch shifted by half its width"

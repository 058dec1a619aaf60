# shellcheck shell=bash
# The pictures part of the shell test harness, for the X and the sway harness alike: a
# screenshot's statistics, the check of a pink ribbon on black, the pixels that differ between two
# pictures. What a lit pixel is and every statistic of a picture come from one tool,
# lib/pictures.js, which the browser tests use too; ImageMagick only turns a screenshot into the
# PPM it reads. Source this file after lib/harness.sh; lib/xserver.sh and lib/sway.sh do.

PICTURES_JS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pictures.js"

# Where a failing test keeps its pictures: VORLIN_KEPT_PICTURES when set, else a folder
# failed-pictures/ in the folder the test runs in, which under CTest is the test's own folder of
# the build tree; a test run by hand from the source tree keeps them in TMPDIR, so that the
# source tree stays clean.
_source_tree="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
_kept_pictures_tmp=${TMPDIR:-/tmp}  # a Wine test's TMPDIR becomes its own folder
kept_pictures_folder() {
    local base=${VORLIN_KEPT_PICTURES:-}
    if [ -z "$base" ]; then
        case "$PWD/" in
            "$_source_tree"/build*/*) base=$PWD/failed-pictures ;;
            "$_source_tree"/*) base=$_kept_pictures_tmp/vorlin-failed-pictures ;;
            *) base=$PWD/failed-pictures ;;
        esac
    fi
    echo "$base/$(basename "$0" .sh)-${WORK##*.}"
}

# Copies the test's pictures (screenshots and read-backs in its folder; not the picture tool's
# own copies of them) to kept_pictures_folder and names that folder: fail calls it, before the
# test's folder goes.
keep_pictures() {
    [ "${_pictures_kept:-yes}" = yes ] || return 0  # a quiet check's failure is no test's
    local picture pictures=() folder
    for picture in "$WORK"/*.png "$WORK"/*.ppm "$WORK"/*.xwd "$WORK"/*/*.png "$WORK"/*/*.ppm; do
        [ -f "$picture" ] || continue
        [[ ${picture##*/} == picture.*.ppm ]] && continue
        pictures+=("$picture")
    done
    [ ${#pictures[@]} -gt 0 ] || return 0
    folder=$(kept_pictures_folder)
    if mkdir -p "$folder" && cp "${pictures[@]}" "$folder/"; then
        echo "the test's pictures are kept in $folder" >&2
    else
        echo "could not keep the test's pictures in $folder" >&2
    fi
}

# Writes any picture ImageMagick reads as a PPM in the test's folder, and prints the PPM's name.
picture_as_ppm() {
    local ppm
    ppm=$(mktemp "$WORK/picture.XXXXXX.ppm")
    convert "$1" -depth 8 "ppm:$ppm" || fail "convert could not read $1"
    echo "$ppm"
}

# Runs the picture tool: pictures COMMAND ARGUMENTS..., as lib/pictures.js describes.
pictures() {
    require_tools node convert
    node "$PICTURES_JS" "$@" || fail "the picture tool failed: pictures.js $*"
}

# Fraction of the pixels of a picture that are lit.
lit_fraction() {
    pictures lit-fraction "$(picture_as_ppm "$1")"
}

# Prints, for a screenshot: width height black_pixels lit_pixels mean_red mean_green mean_blue
# pink_ordered near_white lit_min_x lit_max_x lit_min_y lit_max_y, with lit pixels as the
# picture tool defines them; pink_ordered counts lit pixels with red >= blue >= green.
picture_stats() {
    pictures stats "$(picture_as_ppm "$1")"
}

# The statistics of the picture that read_stats read last, by the names picture_stats gives them
# above: ${STATS[width]}, ${STATS[lit]}, ${STATS[min_x]} ... One array of the harness's own, so
# that reading a picture sets no variable of the test's, such as its own width and height.
declare -gA STATS=()
_stats_names=(width height black lit red green blue ordered white min_x max_x min_y max_y)

# Sets STATS from a screenshot and prints them.
read_stats() {
    require_tools node convert
    local values=() index
    read -r -a values < <(picture_stats "$1")
    [ ${#values[@]} -eq ${#_stats_names[@]} ] ||
        fail "the picture tool gave ${#values[@]} statistics of $1, not ${#_stats_names[@]}: ${values[*]}"
    STATS=()
    for index in "${!_stats_names[@]}"; do
        [[ ${values[index]} =~ ^-?[0-9]+(\.[0-9]+)?$ ]] ||
            fail "the picture tool gave $1 the ${_stats_names[index]} '${values[index]}', not a number"
        STATS[${_stats_names[index]}]=${values[index]}
    done
    echo "$(basename "$1"): ${STATS[width]}x${STATS[height]}, black ${STATS[black]}, lit ${STATS[lit]}" \
        "(mean red ${STATS[red]} green ${STATS[green]} blue ${STATS[blue]}; red >= blue >= green in" \
        "${STATS[ordered]}; near-white ${STATS[white]}), lit x ${STATS[min_x]}..${STATS[max_x]}," \
        "y ${STATS[min_y]}..${STATS[max_y]}"
}

# Black background and a pink, lit ribbon: lit pixels lead in red, then blue, then green.
# Usage: expect_pink_on_black FILE WIDTH HEIGHT LEAST_LIT_PIXELS; leaves STATS set.
expect_pink_on_black() {
    local file=$1 expected_width=$2 expected_height=$3 least_lit=$4
    read_stats "$file"
    local width=${STATS[width]} height=${STATS[height]} lit=${STATS[lit]}
    local red=${STATS[red]} green=${STATS[green]} blue=${STATS[blue]}
    [ "$width" -eq "$expected_width" ] && [ "$height" -eq "$expected_height" ] ||
        fail "$file is ${width}x${height}, expected ${expected_width}x${expected_height}"
    [ $((STATS[black] * 2)) -ge $((width * height)) ] || fail "$file: fewer than half the pixels are black"
    [ "$lit" -ge "$least_lit" ] || fail "$file: only $lit lit pixels, expected $least_lit or more"
    awk -v r="$red" -v g="$green" -v b="$blue" 'BEGIN { exit !(r > b && b > g && r - g >= 8) }' ||
        fail "$file: lit pixels are not pink (mean red $red, green $green, blue $blue)"
    [ $((STATS[ordered] * 100)) -ge $((lit * 95)) ] ||
        fail "$file: only ${STATS[ordered]} of $lit lit pixels have red >= blue >= green"
}

# Whether a picture passes expect_pink_on_black, saying nothing: for waiting until one does.
# Usage: is_pink_on_black FILE WIDTH HEIGHT LEAST_LIT_PIXELS
is_pink_on_black() {
    (
        _pictures_kept=no
        expect_pink_on_black "$@"
    ) >/dev/null 2>&1
}

# A screenshot, SCREENSHOT TARGET FILE, that may fail without failing the test: for waiting, where
# a window that goes while it is read (Wine's own windows come and go as a program starts and
# ends) only makes the next attempt.
try_screenshot() {
    (
        _pictures_kept=no
        "$@"
    ) >/dev/null 2>&1
}

# A screenshot that fails leaves no older picture of the name to be judged in its place.
_shot_is_pink_on_black() {
    local shoot=$1 target=$2 file=$3
    shift 3
    rm -f "$file"
    try_screenshot "$shoot" "$target" "$file" && is_pink_on_black "$file" "$@"
}

# Screenshots by SCREENSHOT TARGET FILE (the X harness's screenshot of a window, the sway
# harness's of an output) again and again for up to SECONDS, until one passes
# expect_pink_on_black; then that check aloud on the last one, which fails the test with its
# reason if none passed. A young ribbon is short and whitish: under load it takes longer to grow.
# Usage: wait_for_pink_on_black SECONDS SCREENSHOT TARGET FILE WIDTH HEIGHT LEAST_LIT; leaves
# STATS set.
wait_for_pink_on_black() {
    local seconds=$1 shoot=$2 target=$3 file=$4
    shift 4
    wait_until "$seconds" _shot_is_pink_on_black "$shoot" "$target" "$file" "$@" || true
    expect_pink_on_black "$file" "$@"
}

# Whether a screenshot by SCREENSHOT TARGET, kept as FILE, shows a pink ribbon on black of WIDTH x
# HEIGHT with LEAST_LIT lit pixels or more, all of it within LOW..HIGH along AXIS (x or y): for
# waiting until a resized window's picture is drawn at its new size; leaves STATS set.
# Usage: ribbon_in_band SCREENSHOT TARGET FILE WIDTH HEIGHT LEAST_LIT AXIS LOW HIGH
ribbon_in_band() {
    local file=$3 axis=$7 low=$8 high=$9
    _shot_is_pink_on_black "$1" "$2" "$file" "$4" "$5" "$6" || return 1
    read_stats "$file" >/dev/null
    [ "${STATS[min_$axis]}" -ge "$low" ] && [ "${STATS[max_$axis]}" -le "$high" ]
}

# Two screenshots by SCREENSHOT TARGET FILE (the X harness's screenshot of a window, the sway
# harness's of an output), FIRST and SECOND, each a pink ribbon on black of WIDTH x HEIGHT with
# LEAST_LIT lit pixels or more, and 100 pixels or more changed between them. FIRST is the first
# screenshot that shows such a ribbon within FIRST_SECONDS, 20 unless given (a young ribbon grows
# first; 0 takes one screenshot only); SECOND the first after it that has changed enough, within
# SECONDS of it.
# Usage: expect_ribbon_moves SCREENSHOT TARGET FIRST SECOND SECONDS WIDTH HEIGHT LEAST_LIT
#        [FIRST_SECONDS]
expect_ribbon_moves() {
    local shoot=$1 target=$2 first=$3 second=$4 seconds=$5 width=$6 height=$7 least_lit=$8
    local first_seconds=${9:-20} changed
    wait_for_pink_on_black "$first_seconds" "$shoot" "$target" "$first" "$width" "$height" "$least_lit"
    wait_until "$seconds" _ribbon_moved "$shoot" "$target" "$first" "$second" "$width" "$height" \
        "$least_lit" || true
    expect_pink_on_black "$second" "$width" "$height" "$least_lit"
    changed=$(differing_pixels "$first" "$second")
    echo "pixels changed within $seconds s: $changed"
    [ "$changed" -ge 100 ] || fail "only $changed pixels changed in $seconds s: the picture does not move"
}

_ribbon_moved() {
    local shoot=$1 target=$2 first=$3 second=$4
    shift 4
    rm -f "$second"
    try_screenshot "$shoot" "$target" "$second" && is_pink_on_black "$second" "$@" &&
        [ "$(differing_pixels "$first" "$second")" -ge 100 ]
}

# Pixels that differ between two screenshots of one size, in some channel by more than LEVEL of
# 255 (0 unless given). Usage: differing_pixels FIRST SECOND [LEVEL]
differing_pixels() {
    local changed
    changed=$(pictures changed "$(picture_as_ppm "$1")" "$(picture_as_ppm "$2")" ${3:+"$3"})
    echo "${changed%% *}"
}

# Of two screenshots of one size, the pixels lit in one and not in the other, as a fraction of
# the pixels lit in either: 0 for the same picture, near 1 for two unrelated ribbons. Lit as
# lit_fraction has it: a pixel of the two pictures' channel-wise maximum is lit exactly when it is
# lit in either, so that picture counts the union, and the pixels lit in one only are twice the
# union less the lit pixels of each.
lit_difference() {
    local first=$1 second=$2 union_picture="$1.union.png"
    convert "$first" "$second" -compose lighten -composite "$union_picture" ||
        fail "convert cannot combine $first and $second"
    awk -v a="$(lit_fraction "$first")" -v b="$(lit_fraction "$second")" \
        -v union="$(lit_fraction "$union_picture")" 'BEGIN {
        if (union == 0) { print 0; exit }
        printf "%.3f\n", (2 * union - a - b) / union }'
}

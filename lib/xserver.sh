# The X part of the shell test harness: its own X server, the program in it, its window, keys
# and screenshots. Source this file; it brings the general part, lib/harness.sh, with it.
#
# Every test starts its own Xvfb on a display that Xvfb picks itself, so tests run side by side,
# and ends only the processes it started. Every wait has a time limit, so no test can hang.

# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

XSERVER_PID=""
WINDOW=""

# Starts an X server of the test's own, Xvfb with the given arguments after the display (its
# screens, an extension turned off), and sets the variable VARIABLE to its display name and
# XSERVER_PID to its process; the server ends with the test. Xvfb picks the display number
# itself and writes it to a pipe we read once the server takes connections.
# Usage: xserver_start_with VARIABLE XVFB_ARGUMENT...
xserver_start_with() {
    local variable=$1
    shift
    require_tools Xvfb
    local fifo log
    fifo=$(mktemp -u "$WORK/displayfd.XXXXXX")
    log="$fifo.log"
    mkfifo "$fifo"
    Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
    XSERVER_PID=$!
    track_pid "$XSERVER_PID"
    local number=""
    read -r -t 20 number <"$fifo" || true
    [ -n "$number" ] || fail "Xvfb $* did not report a display within 20 s: $(head -n 5 "$log")"
    printf -v "$variable" ':%s' "$number"
}

# Starts the test's X server, one screen of GEOMETRY (24-bit 1280x1024 unless given), and makes
# it the DISPLAY of the test and of what it starts.
xserver_start() {
    local geometry=${1:-1280x1024x24} display=""
    require_tools Xvfb xdotool
    xserver_start_with display -screen 0 "$geometry"
    export DISPLAY=$display
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "X server $DISPLAY did not answer"
}

# The id of the root window of the default screen of DISPLAY (DISPLAY=:N.S for screen S).
root_window() {
    xwininfo -root | awk '/Window id:/ {print $4}'
}

# Prints the id of the first visible window whose name matches PATTERN, waiting up to SECONDS
# for one; returns 1 if none came. A search that walks the window tree while another client's
# window goes away dies of the server's BadWindow error (seen when a test closes one window and
# at once looks for the next), so a failed search is tried again until the time is up.
window_search_wait() {
    local limit=$1 pattern=$2 found
    for _ in $(seq $((limit * 10))); do
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits for the visible window titled "Vorlin" and sets WINDOW to its id.
window_wait() {
    WINDOW=$(window_search_wait 10 '^Vorlin$')
    [ -n "$WINDOW" ] || fail "no visible window titled Vorlin within 10 s"
}

# Starts the program (COMMAND...) as program_start does, waits for its window and fails unless
# the window has the size the toolkit gives it when the program asks for none, 300x300.
program_start_default_window() {
    program_start "$@"
    window_wait
    local size
    size=$(window_size "$WINDOW")
    [ "$size" = 300x300 ] || fail "window is $size, expected the toolkit's default 300x300"
}

# "WIDTHxHEIGHT" of a window's inside, as the X server has it.
window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ {print $2}'
}

# Waits up to 5 s until window_size of WINDOW is SIZE.
window_size_wait() {
    local window=$1 size=$2
    for _ in $(seq 50); do
        [ "$(window_size "$window")" = "$size" ] && return 0
        sleep 0.1
    done
    fail "window $window is $(window_size "$window") after 5 s, expected $size"
}

# A screenshot of WINDOW as FILE (PNG); the picture tool measures it, so it needs Node too.
screenshot() {
    local window=$1 file=$2
    require_tools xwd convert node
    timeout 20 xwd -silent -id "$window" >"$WORK/shot.xwd" || fail "xwd could not read window $window"
    timeout 20 convert "xwd:$WORK/shot.xwd" "$file" || fail "convert could not write $file"
}

# Real key events through XTest, to the window given the focus first. When the key ends the
# program, xdotool's key release finds the window gone and it complains: the program's own exit
# status is the judge.
press_key() {
    local window=$1 key=$2
    xdotool windowfocus --sync "$window" key "$key" 2>/dev/null || true
}

# Presses KEY in WINDOW (the focused window when WINDOW is "focused", for a window manager's
# tests) and fails unless the program then ends within SECONDS (3 unless given), with status 0.
key_ends_program() {
    local window=$1 key=$2 seconds=${3:-3}
    if [ "$window" = focused ]; then
        xdotool key "$key"
    else
        press_key "$window" "$key"
    fi
    program_wait_exit "$seconds" || fail "key $key did not end the program within $seconds s"
    [ "$PROGRAM_STATUS" -eq 0 ] || fail "key $key ended the program with status $PROGRAM_STATUS"
}

# The same, and the program has written nothing at all.
quit_with_key() {
    key_ends_program "$@"
    expect_silent_program
}

# --- Pictures of the ribbon
# What a lit pixel is and every statistic of a picture come from one tool, lib/pictures.js,
# which the browser tests use too; ImageMagick only turns a screenshot into the PPM it reads.
PICTURES_JS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/pictures.js"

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

# Two screenshots of WINDOW, FIRST and SECOND, taken SECONDS apart: each a pink ribbon on black of
# WIDTH x HEIGHT with LEAST_LIT lit pixels or more, and 100 pixels or more changed between them.
expect_moving_ribbon() {
    local first=$1 second=$2 seconds=$3 width=$4 height=$5 least_lit=$6 changed
    screenshot "$WINDOW" "$first"
    expect_pink_on_black "$first" "$width" "$height" "$least_lit"
    sleep "$seconds"
    screenshot "$WINDOW" "$second"
    expect_pink_on_black "$second" "$width" "$height" "$least_lit"
    changed=$(differing_pixels "$first" "$second")
    echo "pixels changed in $seconds s: $changed"
    [ "$changed" -ge 100 ] || fail "only $changed pixels changed in $seconds s: the picture does not move"
}

# Pixels that differ between two screenshots.
differing_pixels() {
    local changed
    changed=$(pictures changed "$(picture_as_ppm "$1")" "$(picture_as_ppm "$2")")
    echo "${changed%% *}"
}

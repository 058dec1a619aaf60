#!/usr/bin/env bash
# Bad input, each case with the one line the saver prints and its status: a malformed command
# line gives the line and the usage, status 2; a window that does not exist, a display without
# GLX or none at all, one line and status 1. Started by the daemon (XSCREENSAVER_WINDOW set),
# which would restart a saver that exits at once, it prints the same once and waits, using no
# processor time, until SIGTERM ends it with that status. The background (--background) is a
# program of the user's session: it ends at once, the variable set or not.
# Usage: saver_bad_input_test.sh SAVER TEST_CLIENT
source "$(dirname "$0")/saver.sh"
require_tools xwininfo

xserver_start
no_glx=""
xserver_start_with no_glx -screen 0 640x480x24 -extension GLX
client_windows 200x200+0+0
window=${CLIENT_WINDOWS[0]}

# The usage, as --help prints it, is what follows the line of a status 2.
"$SAVER" --help >"$WORK/usage" 2>"$WORK/help.err" || fail "--help ended with status $?"
[ ! -s "$WORK/help.err" ] || fail "--help wrote to stderr: $(head -n 3 "$WORK/help.err")"
head -n 1 "$WORK/usage" | grep -q '^usage: vorlin ' || fail "--help does not begin with the usage: $(head -n 1 "$WORK/usage")"
pass "--help prints the usage ($(wc -l <"$WORK/usage") lines) on stdout, status 0"

# Row: name | the saver's environment and arguments (UNSET_DISPLAY removes DISPLAY) | status |
# the line it prints.
rows=(
    "unknown option|--root --frobnicate|2|vorlin: unknown option '--frobnicate'"
    "flag with a value|--fps=yes|2|vorlin: unknown option '--fps=yes'"
    "stray word|--root now|2|vorlin: unexpected argument 'now'"
    "missing value|--root --window-id|2|vorlin: option '--window-id' needs a value"
    "malformed id|--window-id 0x12g|2|vorlin: malformed window id '0x12g' for --window-id (decimal, or 0x and hexadecimal digits)"
    "malformed delay|--delay 30ms|2|vorlin: malformed delay '30ms' for --delay (microseconds, 0 to 10000000)"
    "no such window|--window-id 0x3fffffff|1|vorlin: no window 0x3fffffff on display '$DISPLAY'"
    "no GLX|DISPLAY=$no_glx --root|1|vorlin: display '$no_glx' has no OpenGL (no GLX extension)"
    "no display|UNSET_DISPLAY --root|1|vorlin: cannot open the X display: DISPLAY is not set"
    "daemon: no such window|XSCREENSAVER_WINDOW=0x3fffffff --root|1|vorlin: no window 0x3fffffff on display '$DISPLAY'"
    "daemon: malformed variable|XSCREENSAVER_WINDOW=junk --root|2|vorlin: malformed window id 'junk' in XSCREENSAVER_WINDOW (decimal, or 0x and hexadecimal digits)"
    "daemon: unknown option|XSCREENSAVER_WINDOW=$window --root --frobnicate|2|vorlin: unknown option '--frobnicate'"
    "daemon: no GLX|DISPLAY=$no_glx XSCREENSAVER_WINDOW=$window --root|1|vorlin: display '$no_glx' has no OpenGL (no GLX extension)"
    "background with a window|--background --root|2|vorlin: --background draws in windows of its own: '--root' cannot go with it"
    "background, malformed battery rule|--background --on-battery=never|2|vorlin: malformed value 'never' for --on-battery (pause or keep)"
    "background: no display|UNSET_DISPLAY --background|1|vorlin: cannot open the X display: DISPLAY is not set"
    "background: no GLX|DISPLAY=$no_glx --background|1|vorlin: display '$no_glx' has no OpenGL (no GLX extension)"
    "background, with the daemon's variable: no GLX|DISPLAY=$no_glx XSCREENSAVER_WINDOW=$window --background|1|vorlin: display '$no_glx' has no OpenGL (no GLX extension)"
)

for row in "${rows[@]}"; do
    IFS='|' read -r name invocation status line <<<"$row"
    read -r -a words <<<"$invocation"
    if [ "${words[0]}" = UNSET_DISPLAY ]; then
        program_start env -u DISPLAY "$SAVER" "${words[@]:1}"
    else
        saver_start "${words[@]}"
    fi

    if [[ $name == daemon:* ]]; then
        # It says so once, then waits.
        wait_until 10 test -s "$WORK/stderr" || fail "$name: under the daemon the saver said nothing within 10 s"
        ticks=$(cpu_ticks "$PROGRAM_PID")
        sleep 2  # the span measured
        program_running || fail "$name: under the daemon the saver exited while it waited"
        used=$(($(cpu_ticks "$PROGRAM_PID") - ticks))
        [ "$used" -le 1 ] || fail "$name: waiting, the saver used $used clock ticks of processor time in 2 s"
        kill -TERM "$PROGRAM_PID"
        program_wait_exit 1 || fail "$name: SIGTERM did not end the waiting saver within a second"
    else
        program_wait_exit 3 || fail "$name: the saver still runs after 3 s"
    fi

    [ "$PROGRAM_STATUS" -eq "$status" ] || fail "$name: status $PROGRAM_STATUS, expected $status"
    [ ! -s "$WORK/stdout" ] || fail "$name: the saver wrote to stdout: $(head -n 3 "$WORK/stdout")"
    first=$(head -n 1 "$WORK/stderr")
    [ "$first" = "$line" ] || fail "$name: the saver printed \"$first\", expected \"$line\""
    if [ "$status" -eq 2 ]; then
        tail -n +2 "$WORK/stderr" | cmp -s - "$WORK/usage" ||
            fail "$name: the line is not followed by the usage and nothing else"
    else
        [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$name: more than the one line: $(head -n 5 "$WORK/stderr")"
    fi
    followed=""
    [ "$status" -eq 2 ] && followed=" and the usage"
    pass "$name: status $status, \"$line\"$followed"
done
client_stop

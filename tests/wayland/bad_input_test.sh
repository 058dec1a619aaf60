#!/usr/bin/env bash
# Bad input, each case with the one line the program prints and its status: a malformed command
# line gives the line and the usage, status 2; no Wayland display, a compositor without the layer
# shell (for --background and --overlay) or without xdg-shell (for the window), and no desktop
# OpenGL through EGL give one line saying what is missing and what to use instead, status 1, and
# leave no process behind (the background and the screensaver say it once for every output). A
# compositor that accepts the connection and never answers: SIGTERM or SIGINT during the start-up
# ends the program at once with 0, silently, in each role. A compositor killed under the program,
# in each role: one line, status 1, within a second, and no process left spinning. --help asks
# for the usage wherever it is, and a usage that cannot be written is a failure.
# Usage: bad_input_test.sh PROGRAM TEST_CLIENT BARE_COMPOSITOR
source "$(dirname "$0")/../../lib/sway.sh"
program=$1
bare_compositor=$3
[ -x "$bare_compositor" ] || fail "no bare compositor at $bare_compositor"
require_tools pgrep setsid

name=$(basename "$program")

# The usage, as --help prints it, is what follows the line of a status 2.
"$program" --help >"$WORK/usage" 2>"$WORK/help.err" || fail "--help ended with status $?"
[ ! -s "$WORK/help.err" ] || fail "--help wrote to stderr: $(head -n 3 "$WORK/help.err")"
head -n 1 "$WORK/usage" | grep -q "^usage: $name " || fail "--help does not begin with the usage: $(head -n 1 "$WORK/usage")"
pass "--help prints the usage ($(wc -l <"$WORK/usage") lines) on stdout, status 0"
for arguments in "--bogus --help" "--help --bogus" "--overlay --background -h"; do
    # shellcheck disable=SC2086
    "$program" $arguments >"$WORK/usage-again" 2>"$WORK/help.err" || fail "$arguments ended with status $?"
    cmp -s "$WORK/usage" "$WORK/usage-again" && [ ! -s "$WORK/help.err" ] ||
        fail "$arguments did not print the usage alone: $(head -n 2 "$WORK/usage-again" "$WORK/help.err")"
done
pass "--help wherever it is: the usage, status 0, whatever else the line holds"
"$program" --help >/dev/full 2>"$WORK/full.err"
full_status=$?
[ "$full_status" -eq 1 ] && [ "$(cat "$WORK/full.err")" = "$name: cannot write the usage: No space left on device" ] ||
    fail "--help >/dev/full: status $full_status, \"$(cat "$WORK/full.err")\""
pass "--help >/dev/full: status 1, \"$(cat "$WORK/full.err")\""

# The compositor without the layer shell and xdg-shell, in a runtime folder of its own.
bare_runtime=$(mktemp -d "$WORK/bare.XXXXXX")
XDG_RUNTIME_DIR=$bare_runtime "$bare_compositor" bare-0 >"$WORK/bare.out" 2>"$WORK/bare.err" &
bare=$!
track_pid "$bare"
for _ in $(seq 50); do
    grep -qx ready "$WORK/bare.out" && break
    sleep 0.1
done
grep -qx ready "$WORK/bare.out" || fail "the bare compositor did not start: $(head -n 3 "$WORK/bare.err")"

sway_start 2
empty_runtime=$(mktemp -d "$WORK/empty.XXXXXX")

# Row: name | the program's environment (UNSET_NAME removes NAME) and arguments | status | line.
rows=(
    "unknown option|--background --frobnicate|2|$name: unknown option '--frobnicate'"
    "flag with a value|--fps=yes|2|$name: unknown option '--fps=yes'"
    "an X saver's option|--root|2|$name: unknown option '--root'"
    "stray word|--overlay now|2|$name: unexpected argument 'now'"
    "missing value|--overlay --delay|2|$name: option '--delay' needs a value"
    "malformed delay|--delay 30ms|2|$name: malformed delay '30ms' for --delay (microseconds, 0 to 10000000)"
    "two roles|--background --overlay|2|$name: '--background' and '--overlay' cannot be combined (choose one of --fullscreen, --background and --overlay)"
    "an argument after --|-- --background|2|$name: unexpected argument '--background'"
    "on battery, neither keep nor pause|--background --on-battery=stop|2|$name: malformed value 'stop' for --on-battery (keep or pause)"
    "a connection handed over that is none|WAYLAND_SOCKET=99 --background|1|$name: cannot use the Wayland connection handed over in WAYLAND_SOCKET ('99')"
    "no display|UNSET_WAYLAND_DISPLAY XDG_RUNTIME_DIR=$empty_runtime --background|1|$name: no Wayland display (WAYLAND_DISPLAY is not set, and there is no wayland-0); under X, run vorlin instead"
    "no such display|WAYLAND_DISPLAY=wayland-99|1|$name: cannot connect to the Wayland display 'wayland-99'; under X, run vorlin instead"
    "no runtime folder|UNSET_XDG_RUNTIME_DIR --overlay|1|$name: no Wayland display (XDG_RUNTIME_DIR is not set); under X, run vorlin instead"
    "no layer shell: background|XDG_RUNTIME_DIR=$bare_runtime WAYLAND_DISPLAY=bare-0 --background|1|$name: the compositor has no layer shell (zwlr_layer_shell_v1), which --background needs; use --fullscreen instead"
    "no layer shell: overlay|XDG_RUNTIME_DIR=$bare_runtime WAYLAND_DISPLAY=bare-0 --overlay --fps|1|$name: the compositor has no layer shell (zwlr_layer_shell_v1), which --overlay needs; use --fullscreen instead"
    "no xdg-shell: window|XDG_RUNTIME_DIR=$bare_runtime WAYLAND_DISPLAY=bare-0 --fullscreen|1|$name: the compositor has no xdg-shell (xdg_wm_base), which a window needs"
    "no EGL: window|__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json|1|$name: no desktop OpenGL through EGL on this Wayland display (eglGetPlatformDisplay failed, EGL error 0x300c); run vorlin through Xwayland instead"
    "no EGL: background on two outputs|__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json --background|1|$name: no desktop OpenGL through EGL on this Wayland display (eglGetPlatformDisplay failed, EGL error 0x300c); run vorlin through Xwayland instead"
    "no EGL: overlay on two outputs|__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json --overlay|1|$name: no desktop OpenGL through EGL on this Wayland display (eglGetPlatformDisplay failed, EGL error 0x300c); run vorlin through Xwayland instead"
)
for row in "${rows[@]}"; do
    IFS='|' read -r what invocation status line <<<"$row"
    read -r -a words <<<"$invocation"
    environment=()
    while [ ${#words[@]} -gt 0 ] && [[ ${words[0]} =~ ^[A-Za-z_][A-Za-z0-9_]*= || ${words[0]} == UNSET_* ]]; do
        if [[ ${words[0]} == UNSET_* ]]; then
            environment+=(-u "${words[0]#UNSET_}")
        else
            environment+=("${words[0]}")
        fi
        words=("${words[@]:1}")
    done
    # In a process group of its own, so that any process it leaves behind is found, and no other
    # test's.
    program_start setsid env ${environment[@]+"${environment[@]}"} "$program" ${words[@]+"${words[@]}"}
    program_wait_exit 5 || fail "$what: the program still runs after 5 s"
    [ "$PROGRAM_STATUS" -eq "$status" ] || fail "$what: status $PROGRAM_STATUS, expected $status"
    [ ! -s "$WORK/stdout" ] || fail "$what: the program wrote to stdout: $(head -n 3 "$WORK/stdout")"
    first=$(head -n 1 "$WORK/stderr")
    [ "$first" = "$line" ] || fail "$what: the program printed \"$first\", expected \"$line\""
    if [ "$status" -eq 2 ]; then
        tail -n +2 "$WORK/stderr" | cmp -s - "$WORK/usage" || fail "$what: the line is not followed by the usage and nothing else"
    else
        [ "$(wc -l <"$WORK/stderr")" -eq 1 ] || fail "$what: more than the one line: $(head -n 5 "$WORK/stderr")"
    fi
    left=$(pgrep -g "$PROGRAM_PID" || true)
    [ -z "$left" ] || fail "$what: processes of the program are left: $left"
    pass "$what: status $status, \"$line\"$([ "$status" -eq 2 ] && echo " and the usage")"
done

# --- a compositor that accepts the connection and never answers: the start-up's round trips wait
# for it, and an ending signal ends them
silent_runtime=$(mktemp -d "$WORK/silent.XXXXXX")
/usr/bin/python3 -c '
import os, socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(os.path.join(sys.argv[1], "silent-0"))
server.listen(8)
print("ready", flush=True)
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)
    print("accepted", flush=True)
' "$silent_runtime" >"$WORK/silent.out" 2>"$WORK/silent.err" &
track_pid $!
wait_until 5 grep -qx ready "$WORK/silent.out" || fail "the silent compositor did not start: $(head -n 3 "$WORK/silent.err")"
for row in "TERM|" "TERM|--background" "INT|--overlay" "TERM|--fullscreen"; do
    IFS='|' read -r signal role <<<"$row"
    accepted=$(grep -c accepted "$WORK/silent.out")
    # shellcheck disable=SC2086
    program_start env XDG_RUNTIME_DIR="$silent_runtime" WAYLAND_DISPLAY=silent-0 "$program" $role
    connected() {
        [ "$(grep -c accepted "$WORK/silent.out")" -gt "$accepted" ]
    }
    wait_until 5 connected || fail "${role:-window}: the program did not connect to the silent compositor"
    # Waiting in its round trip now (the compositor answers nothing).
    program_running || fail "${role:-window}: the program ended before the compositor answered: $(head -n 2 "$WORK/stderr")"
    kill "-$signal" "$PROGRAM_PID"
    expect_program_end 1 0 "SIG$signal while the compositor does not answer (${role:-window})"
done
pass "a compositor that never answers: SIGTERM and SIGINT end the start-up at once with 0, silently, in each role"

# --- the compositor killed under it, in each role
gone="$name: the Wayland compositor went away (display '"
for role in window --background --overlay; do
    [ -n "$SWAY_PID" ] || sway_start 2
    arguments=()
    [ "$role" = window ] || arguments=("$role")
    program_start "$program" "${arguments[@]}"
    wait_for_ribbon HEADLESS-1 "$WORK/before.png" 50 10
    [ -z "$(child_processes "$PROGRAM_PID")" ] || fail "$role: the program runs processes of its own"
    sway_stop KILL
    program_wait_exit 1 || fail "$role: the program still runs 1 s after its compositor was killed"
    [ "$PROGRAM_STATUS" -eq 1 ] || fail "$role: the compositor's end gave status $PROGRAM_STATUS, not 1"
    [ "$(wc -l <"$WORK/stderr")" -eq 1 ] && [[ $(cat "$WORK/stderr") == "$gone"* ]] ||
        fail "$role: the compositor's end gave, not the one line \"$gone...\": $(head -n 5 "$WORK/stderr")"
    pass "$role: its compositor killed, it ends within a second with status 1 and one line: $(cat "$WORK/stderr")"
done

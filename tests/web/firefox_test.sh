#!/usr/bin/env bash
# The page in a second engine: Debian's Firefox ESR, headed in its own Xvfb (headless Firefox has
# no WebGL here), with a fresh profile, on the page opened from disk. Its window shows a pink
# ribbon on black that moves; arrows and a function key leave it running; a letter outside
# Latin-1 (Cyrillic zhe) ends it. The page says it has ended in its title, which becomes the
# window's: "Vorlin (ended) — Mozilla Firefox".
# Usage: firefox_test.sh BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/xserver.sh"
web=$(cd "$1" && pwd)
require_tools node firefox-esr xdotool xwd convert
[ -f "$web/index.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"

xserver_start 1024x768x24
# A profile of its own that skips the first run's pages and makes no network requests, the one
# the other Firefox tests use (firefox.js); Firefox's other files go to a home of its own.
mkdir -p "$WORK/profile" "$WORK/home"
node -e 'require(process.argv[1]).writeProfile(process.argv[2], false)' \
    "$(cd "$(dirname "$0")" && pwd)/firefox.js" "$WORK/profile" || fail "firefox.js wrote no profile"
# Kiosk: the page alone in the window, without the browser's bars.
HOME=$WORK/home MOZ_CRASHREPORTER_DISABLE=1 program_start firefox-esr --no-remote --new-instance \
    --profile "$WORK/profile" --kiosk -width 640 -height 480 "file://$web/index.html"
WINDOW=$(window_search_wait 30 '^Vorlin')
[ -n "$WINDOW" ] || fail "no visible Firefox window titled Vorlin within 30 s"
title() { xdotool getwindowname "$WINDOW" 2>/dev/null; }
[[ "$(title)" == "Vorlin — "* ]] || fail "the page is not running: its window is titled \"$(title)\""
size=$(window_size "$WINDOW")
echo "Firefox's window $WINDOW, ${size}: \"$(title)\""

# The ribbon grows from nothing: give it a few seconds.
sleep 4
expect_moving_ribbon "$WORK/first.png" "$WORK/second.png" 2 "${size%x*}" "${size#*x}" 300

press_key "$WINDOW" Left
press_key "$WINDOW" F2
sleep 0.5
[[ "$(title)" == "Vorlin — "* ]] || fail "an arrow or F2 changed the page: \"$(title)\""

press_key "$WINDOW" Cyrillic_zhe
for _ in $(seq 50); do
    [[ "$(title)" == "Vorlin (ended)"* ]] && break
    sleep 0.1
done
[[ "$(title)" == "Vorlin (ended)"* ]] || fail "zhe did not end the page within 5 s: \"$(title)\""
pass "Firefox ESR draws the moving pink ribbon from disk, and a key typing zhe ends it: \"$(title)\""

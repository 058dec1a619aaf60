#!/usr/bin/env bash
# The page left on a screen for an evening, and what real browsers do to it (ambient_test.js),
# in one browser: Debian's Chromium headless, or its Firefox ESR headed in an Xvfb of its own.
# Usage: ambient_test.sh chromium|firefox BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/xserver.sh"
browser=$1
web=$2
case $browser in
    chromium) require_tools node chromium ;;
    firefox)
        require_tools node firefox-esr xdotool
        xserver_start 800x600x24
        ;;
    *) fail "no such browser: $browser" ;;
esac
[ -f "$web/served/index.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"
# Node's WebSocket speaks to Firefox's WebDriver BiDi.
timeout 400 node --experimental-websocket --disable-warning=ExperimentalWarning \
    "$(dirname "$0")/ambient_test.js" "$browser" "$web" "$WORK" ||
    fail "the page as an ambient display in $browser failed"

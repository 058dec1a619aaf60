#!/usr/bin/env bash
# Frame rate of the page in headless Chromium at 400 x 400 over five seconds (frame_rate.js);
# fails below 30 frames per second, half the display's pace.
# Usage: frame_rate_test.sh BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/harness.sh"
web=$1
require_tools node chromium
[ -f "$web/index.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"
timeout 120 node "$(dirname "$0")/frame_rate.js" "$web" 30 || fail "the page's frame rate test failed"

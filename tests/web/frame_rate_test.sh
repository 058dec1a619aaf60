#!/usr/bin/env bash
# Frame rates of the page in headless Chromium (frame_rate.js): at 400 x 400 over five seconds,
# paced and unpaced, and at 1920 x 1080 and 3840 x 2160 at pixel ratios 1 and 2 with and without
# the drawing buffer's cap; fails below 30 frames per second, half the display's pace, at 400 x 400.
# Usage: frame_rate_test.sh BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/harness.sh"
web=$1
require_tools node chromium
[ -f "$web/index.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"
timeout 240 node "$(dirname "$0")/frame_rate.js" "$web" 30 || fail "the page's frame rate test failed"

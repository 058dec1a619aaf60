#!/usr/bin/env bash
# The page in Debian's Chromium, headless (page_test.js).
# Usage: page_test.sh BUILD_WEB_DIR
source "$(dirname "$0")/../../lib/harness.sh"
web=$1
require_tools node chromium
[ -f "$web/index.html" ] || skip_or_fail "no browser build in $web (the web_build test builds it)"
timeout 280 node "$(dirname "$0")/page_test.js" "$web" "$WORK" || fail "the page test failed"

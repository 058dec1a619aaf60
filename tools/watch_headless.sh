#!/usr/bin/env bash
# Watching Vorlin without a display: builds it, runs it for some seconds in its own Xvfb, and
# writes a screenshot and a short animated GIF into out/ (open them with any image viewer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
PICTURES_DIR=$root/out exec "$root/tools/make_pictures.sh" "$@"

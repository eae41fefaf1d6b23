#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium (tests/web/browser_test.py).
# Skips, saying so, when emscripten, chromium or the test's Python modules are not installed
# (scripts/install-deps.sh --web-test installs them). Needs the desktop build in build/ (or
# $GRIDFIRE_BUILD_DIR) for the reference screenshot. Screenshots and timings go to
# $BUILD_DIR/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${GRIDFIRE_BUILD_DIR:-build}"
missing=()
command -v emcmake >/dev/null 2>&1 || missing+=(emscripten)
command -v chromium >/dev/null 2>&1 || missing+=(chromium)
/usr/bin/python3 -c 'import websocket' 2>/dev/null || missing+=(python3-websocket)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || missing+=(python3-pil)
if [ ${#missing[@]} -gt 0 ]; then
  echo "browser test: SKIPPED, not installed: ${missing[*]} (scripts/install-deps.sh --web-test installs them)"
  exit 0
fi
scripts/build-web.sh
exec /usr/bin/python3 tests/web/browser_test.py "${GRIDFIRE_WEB_DIR:-build-web}" "$BUILD_DIR/src/app/gridfire" \
  "$BUILD_DIR/web-test"

#!/usr/bin/env bash
# Serves the browser build (build-web/, from scripts/build-web.sh) on 127.0.0.1 until Ctrl+C.
#   --bind ADDRESS  serve on another address (0.0.0.0: every interface, so a phone on the
#                   same network can open it); only do this on a network you trust
#   --port N        the port (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

BIND=127.0.0.1
PORT=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) BIND="${2:?--bind needs an address}"; shift 2 ;;
    --port) PORT="${2:?--port needs a number}"; shift 2 ;;
    *) echo "error: unknown option $1 (serve-web takes --bind ADDRESS and --port N)" >&2; exit 2 ;;
  esac
done
DIR="${GRIDFIRE_WEB_DIR:-build-web}"
if [ ! -f "$DIR/index.html" ]; then
  echo "error: $DIR/index.html is missing; build it with scripts/build-web.sh" >&2
  exit 1
fi
exec python3 scripts/web/serve.py "$DIR" --bind "$BIND" --port "$PORT" --hint "play: open {url} in a browser (Ctrl+C stops)"

#!/usr/bin/env bash
# Packs a content folder for the browser build: OUT_DIR/gridfire.data (the files) and
# OUT_DIR/content.js (the loader the page runs before gridfire.js). The folder appears at
# /content, the game's built-in content folder there; the UI font where the desktop build reads it.
# Usage: scripts/web/pack-content.sh CONTENT_DIR OUT_DIR
set -euo pipefail

CONTENT="${1:?usage: pack-content.sh CONTENT_DIR OUT_DIR}"
OUT="${2:?usage: pack-content.sh CONTENT_DIR OUT_DIR}"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf  # Debian's fonts-dejavu-core
PACKAGER="$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager"
[ -d "$CONTENT" ] || { echo "error: $CONTENT is not a folder" >&2; exit 1; }
[ -f "$FONT" ] || { echo "error: $FONT is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

mkdir -p "$OUT"
CONTENT="$(cd "$CONTENT" && pwd)"
# The packager names files by the paths it is given: run it in OUT so the page fetches
# "gridfire.data" from its own folder.
cd "$OUT"
"$PACKAGER" gridfire.data --preload "$CONTENT@/content" "$FONT@$FONT" --js-output=content.js >/dev/null

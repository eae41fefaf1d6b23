#!/usr/bin/env bash
# Builds the browser version into build-web/ (or $GRIDFIRE_WEB_DIR): the page (index.html,
# page.js, page.css), the game (gridfire.js, gridfire.wasm) and its packed content
# (gridfire.data, loaded by content.js). The CMake tree lives in its cmake/ folder. Bullet and SDL2 are built once
# from their Debian source packages and cached (scripts/web/build-wasm-libs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

OUT="${GRIDFIRE_WEB_DIR:-build-web}"
if ! command -v emcmake >/dev/null 2>&1; then
  echo "error: emscripten is not installed (scripts/install-deps.sh --web installs it)" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs  # emscripten's optimizer needs Debian's acorn

IFS=';' read -r BULLET SDL2 <<<"$(scripts/web/build-wasm-libs.sh)"

# Configured again when the libraries' folders changed (a new version or build recipe).
if ! grep -qxF "GF_WEB_SDL2:PATH=$SDL2" "$OUT/cmake/CMakeCache.txt" 2>/dev/null ||
  ! grep -qxF "GF_WEB_BULLET:PATH=$BULLET" "$OUT/cmake/CMakeCache.txt"; then
  emcmake cmake -S . -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGF_WERROR=ON \
    -DGF_BUILD_TESTS=OFF -DGF_BUILD_BENCH=OFF -DGF_WEB_BULLET="$BULLET" -DGF_WEB_SDL2="$SDL2" >/dev/null
fi
cmake --build "$OUT/cmake" --target gridfire --parallel "${GRIDFIRE_JOBS:-$(nproc)}"

for file in gridfire.js gridfire.wasm gridfire.data content.js; do
  cp "$OUT/cmake/src/app/$file" "$OUT/$file"
done
cp src/app/web/index.html src/app/web/page.js src/app/web/page.css "$OUT/"
echo "build-web: $OUT/ is ready ($(du -ch "$OUT"/gridfire.* "$OUT"/content.js "$OUT"/index.html "$OUT"/page.* | tail -1 | cut -f1) to load)"

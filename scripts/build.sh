#!/usr/bin/env bash
# Configures and builds the project into build/ (or $GRIDFIRE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${GRIDFIRE_BUILD_DIR:-build}"
EXTRA=()
if [ "${CI:-}" = "true" ]; then
  EXTRA+=(-DGF_WERROR=ON)
fi

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${EXTRA[@]}"
elif [ ${#EXTRA[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" "${EXTRA[@]}" >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

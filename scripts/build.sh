#!/usr/bin/env bash
# Configures and builds the project into build/ (or $GRIDFIRE_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${GRIDFIRE_BUILD_DIR:-build}"
# CI builds with the werror preset (warnings are errors); a person with the release one.
PRESET=release
if [ "${CI:-}" = "true" ]; then
  PRESET=werror
fi

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake --preset "$PRESET" -B "$BUILD_DIR"
elif [ "$PRESET" = werror ]; then
  cmake -S . -B "$BUILD_DIR" -DGF_WERROR=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

#!/usr/bin/env bash
# Re-pins the golden race (tests/golden/race.txt) after a change that is meant to change races.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${GRIDFIRE_BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target gridfire >/dev/null
cmake -DGRIDFIRE="$BUILD_DIR/src/app/gridfire" -DGOLDEN=tests/golden/race.txt -DWORK="$BUILD_DIR/golden" -DUPDATE=ON \
  -P cmake/GoldenRace.cmake
git --no-pager diff --stat tests/golden/race.txt

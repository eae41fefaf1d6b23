#!/usr/bin/env bash
# The sanitizer pass: builds everything with ASan+UBSan (scripts/sanitizer-build.sh), runs the
# test suite, a few short autopilot races over every mode, and the fuzzers when they exist.
#   scripts/sanitize.sh                 GF_SANITIZE_RACES (default 6) races, 30 s of each fuzzer
#   GF_SANITIZE_COMPILER=clang scripts/sanitize.sh     the same under clang's sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-build.sh

echo "== tests under the sanitizers ($SAN_DIR)"
LD_PRELOAD="$SAN_GL_PRELOAD" ctest --test-dir "$SAN_DIR" --output-on-failure --parallel "${GF_JOBS:-$(nproc)}"

scripts/sanitized-races.sh "$SAN_DIR" "${GF_SANITIZE_RACES:-6}" "${GF_SANITIZE_RACE_SECONDS:-60}"

if [ -x scripts/fuzz.sh ]; then
    echo "== fuzzers, 30 s each"
    scripts/fuzz.sh 30
fi
echo "sanitizer pass clean"

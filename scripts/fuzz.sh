#!/usr/bin/env bash
# Fuzzes every content loader (tracks, cars, weapons, recorded input, ...) with libFuzzer.
#   scripts/fuzz.sh SECONDS [FUZZER...]
# Builds the harnesses with clang, ASan and UBSan into build-fuzz/ (or $GRIDFIRE_FUZZ_BUILD_DIR),
# then runs each fuzzer (all of them, or the fuzz_<loader> names given) for SECONDS, seeded from
# the game's own content, one input at most 1 s and 256 MB. Exits non-zero if any fuzzer found a
# crash, a hang or an out-of-memory; each such input is copied to
# tests/fuzz/regressions/<loader>/, where the normal tests feed it to its loader from then on.
# GRIDFIRE_FUZZ_JOBS (default 1) fuzzers run side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [FUZZER...]" >&2
  exit 2
fi
shift
build=${GRIDFIRE_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${GRIDFIRE_FUZZ_JOBS:-1}

scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGF_FUZZ=ON \
  -DGF_BUILD_TESTS=OFF -DGF_BUILD_BENCH=OFF -DGRIDFIRE_WINDOW=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "${GRIDFIRE_BUILD_JOBS:-3}"

fuzz_one() {  # NAME SEEDS
  local name=$1 seeds=$2 loader=${1#fuzz_}
  local corpus="$build/fuzz/corpus/$loader" found="$build/fuzz/found/$loader"
  mkdir -p "$corpus" "$found"
  local status=0
  # A small ASan quarantine keeps the fuzzer's own memory well below the 256 MB an input may use;
  # it goes last so that it holds under options inherited from the sanitizer pass.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32" "$build/tests/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=256 -timeout=1 -print_final_stats=1 \
    -dict=tests/fuzz/json.dict -artifact_prefix="$found/" "$corpus" "$seeds" >"$build/fuzz/$loader.log" 2>&1 ||
    status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz/$loader.log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -ne 0 ] || [ -n "$(ls -A "$found")" ]; then
    mkdir -p "tests/fuzz/regressions/$loader"
    cp "$found"/* "tests/fuzz/regressions/$loader/" 2>/dev/null || true
    echo "$name: FAILED after $runs runs (exit $status); see $build/fuzz/$loader.log," \
      "inputs kept in tests/fuzz/regressions/$loader/"
    return 1
  fi
  echo "$name: $runs runs, no crash, hang or out-of-memory"
}

mapfile -t loaders < "$build/tests/fuzz/loaders.txt"
mkdir -p "$build/fuzz"
failed=0
pids=()
for entry in "${loaders[@]}"; do
  read -r name seeds <<<"$entry"
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  fuzz_one "$name" "$seeds" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit $failed

#!/usr/bin/env bash
# Builds the headless game with gcc and with clang and checks that both play the same races:
# for every seed, the same race report (less the wall-clock "sim_speed") and the same trace.
# Seeds walk through every mode and level. Exits non-zero on the first difference.
#   scripts/compare-compilers.sh [SEEDS]      (default 18; GF_JOBS parallel jobs, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-18}
jobs=${GF_JOBS:-3}
levels=3
scripts/install-deps.sh

for compiler in gcc clang; do
    case $compiler in gcc) cxx=g++ ;; clang) cxx=clang++ ;; esac
    cmake -S . -B "build-compare-$compiler" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$cxx \
        -DGRIDFIRE_WINDOW=OFF -DGF_BUILD_TESTS=OFF -DGF_BUILD_BENCH=OFF >/dev/null
    cmake --build "build-compare-$compiler" -j"$jobs" --target gridfire
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One race of one build: its report without sim_speed, and its trace.
race() {
    local compiler=$1 seed=$2 mode=$(( $2 % 3 )) level=$(( ($2 / 3) % levels + 1 ))
    local out="$work/$compiler-$seed"
    mkdir -p "$out/data"
    GRIDFIRE_DATA_DIR="$out/data" "build-compare-$compiler/src/app/gridfire" --headless --race --autopilot --json \
        --mode $mode --level $level --seed "$seed" --trace "$out/trace.jsonl" --trace-every 0.5 >"$out/report.json"
    python3 -c 'import json, sys
report = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
report.pop("sim_speed", None)
print(json.dumps(report, sort_keys=True))' "$out/report.json" >"$out/report.cmp"
}
export -f race
export work levels

for seed in $(seq 1 "$seeds"); do printf 'gcc %s\nclang %s\n' "$seed" "$seed"; done |
    xargs -P "$jobs" -n 2 bash -c 'race "$0" "$1"'

differ=0
for seed in $(seq 1 "$seeds"); do
    mode=$(( seed % 3 )) level=$(( (seed / 3) % levels + 1 ))
    result=$(python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); print(r["result"], r["race_time"])' \
        "$work/gcc-$seed/report.cmp")
    if cmp -s "$work/gcc-$seed/report.cmp" "$work/clang-$seed/report.cmp" &&
        cmp -s "$work/gcc-$seed/trace.jsonl" "$work/clang-$seed/trace.jsonl"; then
        echo "seed $seed (mode $mode, level $level): identical ($result s, $(wc -l <"$work/gcc-$seed/trace.jsonl") trace lines)"
    else
        echo "seed $seed (mode $mode, level $level): DIFFERENT"
        diff <(tr ',' '\n' <"$work/gcc-$seed/report.cmp") <(tr ',' '\n' <"$work/clang-$seed/report.cmp") | head -10 || true
        differ=$((differ + 1))
    fi
done
echo "$((seeds - differ)) of $seeds seeds identical under gcc and clang"
[ "$differ" -eq 0 ]

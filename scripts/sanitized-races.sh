#!/usr/bin/env bash
# Runs N autopilot races (at most S seconds of game time each) with a sanitized build, walking
# through every mode and level with a new seed each, GF_JOBS at a time. Fails when any race
# exits non-zero or a sanitizer reports anything.
#   scripts/sanitized-races.sh BUILD_DIR N [S]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1 count=$2 seconds=${3:-60}
levels=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

race() {
    local i=$1 mode=$(( $1 % 3 )) level=$(( ($1 / 3) % levels + 1 )) seed=$1
    mkdir -p "$work/$i"
    if GRIDFIRE_DATA_DIR="$work/$i" "$dir/src/app/gridfire" --headless --race --autopilot --json --mode $mode \
        --level $level --seed "$seed" --max-seconds "$seconds" >"$work/$i/out" 2>"$work/$i/err" &&
        ! grep -q "runtime error\|Sanitizer" "$work/$i/err"; then
        echo "race $i (mode $mode, level $level, seed $seed): clean"
    else
        echo "race $i (mode $mode, level $level, seed $seed): FAILED"
        head -40 "$work/$i/err"
        return 1
    fi
}
export -f race
export dir seconds levels work

echo "== $count sanitized races ($dir), up to $seconds s each"
seq 1 "$count" | xargs -P "${GF_JOBS:-$(nproc)}" -I{} bash -c 'race {}'
echo "$count sanitized races clean"

#!/usr/bin/env bash
# Runs N autopilot races in one process under ASan+UBSan and prints the resident memory after
# each, then the first, the middle and the last figure. Memory that keeps growing race after
# race is a leak the sanitizers cannot see (a cache or a list that is never trimmed).
#   scripts/soak.sh N [MODE] [LEVEL] [SECONDS]   (defaults: 100 races, mode 0, level 1, whole races;
#                                                 SECONDS caps each race's game time)
set -euo pipefail
cd "$(dirname "$0")/.."
races=${1:-100} mode=${2:-0} level=${3:-1} seconds=${4:-900}
GF_SANITIZE_TARGETS=gridfire source scripts/sanitizer-build.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
data=$(mktemp -d)
GRIDFIRE_DATA_DIR="$data" "$SAN_DIR/src/app/gridfire" --headless --race --autopilot --json --races "$races" \
    --mode "$mode" --level "$level" --max-seconds "$seconds" 2> >(tee "$log" >&2) >/dev/null
rm -rf "$data"
mb() { grep "^race $1 of" "$log" | sed 's/.*resident memory //'; }
echo "resident memory: race 1 $(mb 1), race $(( (races + 1) / 2 )) $(mb $(( (races + 1) / 2 ))), race $races $(mb "$races")"

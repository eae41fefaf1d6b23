#!/usr/bin/env bash
# Simulated seconds per wall second of our headless 4-car race (mode 0, level 1: three rivals)
# against SuperTuxKart's headless profile mode with 4 karts, run interleaved on this machine so
# both see the same load. SuperTuxKart is installed from Debian (scripts/install-deps.sh --peers).
# Each side's figure is its own: our race report's sim_speed (game time over the wall time of
# its frame loop) and SuperTuxKart's profile line (counted frames, one per 1/120 s tick, over
# the time it reports). Prints every round and the medians.
#
#   bench/peers.sh [ROUNDS] (default 7; BUILD_DIR chooses the build folder, default build/)
set -euo pipefail

rounds="${1:-7}"
if ! [[ "$rounds" =~ ^[0-9]+$ ]] || [ "$rounds" -lt 1 ]; then
  echo "usage: bench/peers.sh [ROUNDS]" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
gridfire="${BUILD_DIR:-$root/build}/src/app/gridfire"
stk=/usr/games/supertuxkart

"$root/scripts/install-deps.sh" --peers
if [ ! -x "$gridfire" ]; then
  echo "error: $gridfire is missing; build first" >&2
  exit 1
fi

# SuperTuxKart writes its configuration under HOME: give it a throw-away one.
stk_home="$(mktemp -d)"
trap 'rm -rf "$stk_home"' EXIT

ours=()
theirs=()
for round in $(seq 1 "$rounds"); do
  stk_line="$(HOME="$stk_home" "$stk" --no-graphics --profile-time=60 --numkarts=4 --track=lighthouse --log=1 2>&1 |
    grep -a 'Number of frames' || true)"
  stk_ratio="$(python3 -c '
import re, sys
m = re.search(r"Number of frames: (\d+) time ([0-9.]+)", sys.argv[1])
print(f"{int(m.group(1)) / 120.0 / float(m.group(2)):.1f}" if m and float(m.group(2)) > 0 else "")
' "$stk_line")"
  our_ratio="$("$gridfire" --headless --race --autopilot --mode 0 --level 1 --seed $((6 + round)) --json |
    python3 -c 'import json, sys; print(round(json.load(sys.stdin)["sim_speed"], 1))')"
  if [ -z "$stk_ratio" ]; then
    echo "error: SuperTuxKart printed no profile line" >&2
    exit 1
  fi
  echo "round $round: gridfire ${our_ratio}x real time, SuperTuxKart ${stk_ratio}x"
  ours+=("$our_ratio")
  theirs+=("$stk_ratio")
done

python3 - "${ours[*]}" "${theirs[*]}" <<'PY'
import statistics, sys
ours = [float(x) for x in sys.argv[1].split()]
theirs = [float(x) for x in sys.argv[2].split()]
o, t = statistics.median(ours), statistics.median(theirs)
print(f"median: gridfire {o:.1f}x real time, SuperTuxKart {t:.1f}x; ratio {o / t:.2f}")
PY

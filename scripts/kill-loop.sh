#!/usr/bin/env bash
# Kills reward-writing races with kill -9 and checks the settings database after every kill:
# it must never be damaged, and every reward the game reported as saved must be in it.
#
#   scripts/kill-loop.sh N        N races, each killed (or finished) once
#
# Odd races are killed at a random moment of the race, even ones a random 0-5 ms after the game
# reports a reward saved (the "settings saved: ... cash=N" debug line, written once the commit
# is done). Every race uses the same data folder, so each one starts from what the previous
# kill left. GRIDFIRE_BIN names another binary (default build/src/app/gridfire).
set -euo pipefail

if [[ $# -ne 1 || ! $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/kill-loop.sh N   (N races, N >= 1)" >&2
  exit 2
fi
races=$1
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${GRIDFIRE_BIN:-$root/build/src/app/gridfire}
[[ -x $bin ]] || { echo "error: no game binary at $bin (build first, or set GRIDFIRE_BIN)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "error: sqlite3 is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
db=$data/settings.db
log=$work/race.log

race() {  # race SEED: one autopilot race in the background, debug lines to the log
  local seed=$1
  GRIDFIRE_DEBUG=1 "$bin" --headless --race --autopilot --seed "$seed" --mode $((seed % 3)) \
    --level $((1 + seed % 3)) --data-dir "$data" >/dev/null 2>"$log" &
  pid=$!
}

stored_cash() {
  [[ -e $db ]] || { echo 0; return; }
  local cash
  cash=$(sqlite3 "$db" "SELECT value FROM settings WHERE key = 'cash'")
  echo "${cash:-0}"
}

# The last cash value the game reported committed, or nothing.
reported_cash() {
  grep -a '^debug: settings saved:' "$log" | grep -ao ' cash=-\?[0-9]*' | tail -n 1 | cut -d= -f2 || true
}

# How long one race takes here, so random kills spread over the whole of it.
start=$(date +%s%N)
race 0
wait "$pid"
race_ms=$(( ($(date +%s%N) - start) / 1000000 ))

killed=0 finished=0 reported=0 corrupt=0 lost=0
for ((i = 1; i <= races; i++)); do
  before=$(stored_cash)
  race "$i"
  if ((i % 2)); then
    sleep "$(awk -v r="$RANDOM" -v ms="$race_ms" 'BEGIN { printf "%.3f", r / 32768 * ms / 1000 }')"
  else
    until grep -aq '^debug: settings saved:.* cash=' "$log" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do
      sleep 0.002
    done
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.4f", r / 32768 * 0.005 }')"
  fi
  if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true

  if compgen -G "$data/settings.db.corrupt-*" >/dev/null || [[ $(sqlite3 "$db" "PRAGMA integrity_check") != ok ]]; then
    corrupt=$((corrupt + 1))
    echo "race $i: the settings database is damaged" >&2
    rm -rf "$data"
    continue
  fi
  now=$(stored_cash)
  saved=$(reported_cash)
  if [[ -n $saved ]]; then
    reported=$((reported + 1))
    if ((now < saved)); then
      lost=$((lost + 1))
      echo "race $i: the game reported cash $saved saved, the database holds $now" >&2
    fi
  elif ((now < before)); then
    lost=$((lost + 1))
    echo "race $i: cash went back from $before to $now" >&2
  fi
done

echo "races: $races (killed $killed, finished before the kill $finished; a race takes ${race_ms} ms here)"
echo "rewards reported saved: $reported"
echo "damaged databases: $corrupt"
echo "rewards lost after being reported saved: $lost"
echo "final cash: $(stored_cash)"
((corrupt == 0 && lost == 0))

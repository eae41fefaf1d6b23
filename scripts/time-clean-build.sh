#!/usr/bin/env bash
# Times a clean build of everything `./test` builds, without ccache, on two cores:
#   scripts/time-clean-build.sh BUILD_DIR [CMAKE_ARGS...]
# GF_TIME_CORES picks the cores (default 13,14) and GF_JOBS the jobs (default 2). Prints the
# wall and CPU seconds, the machine's load average and how busy the chosen cores were.
set -euo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
DIR="$1"; shift
CORES="${GF_TIME_CORES:-13,14}"
JOBS="${GF_JOBS:-2}"
rm -rf "$DIR"
cmake -S "$SRC" -B "$DIR" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER= "$@" >/dev/null

cpu_ticks() {  # busy and total ticks of the chosen cores
    local busy=0 total=0 core
    for core in ${CORES//,/ }; do
        read -r _ u n s i w q sq st _ < <(grep "^cpu$core " /proc/stat)
        busy=$((busy + u + n + s + q + sq + st)); total=$((total + u + n + s + i + w + q + sq + st))
    done
    echo "$busy $total"
}
read -r busy0 total0 < <(cpu_ticks)
load_log="$DIR/load.log"
(while sleep 10; do cut -d' ' -f1 /proc/loadavg; done) >"$load_log" &
sampler=$!
/usr/bin/time -f "%e %U %S" -o "$DIR/time.txt" taskset -c "$CORES" cmake --build "$DIR" -j"$JOBS" >"$DIR/build.log"
kill "$sampler"
read -r busy1 total1 < <(cpu_ticks)
read -r wall user sys <"$DIR/time.txt"
load=$(awk '{s += $1; if ($1 > m) m = $1} END {printf "%.1f (max %.1f)", s / NR, m}' "$load_log")
echo "wall ${wall} s, CPU $(echo "$user + $sys" | bc) s (user $user, sys $sys), cores $CORES busy $(( 100 * (busy1 - busy0) / (total1 - total0) ))%, load average $load"

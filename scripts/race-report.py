#!/usr/bin/env python3
"""Runs headless autopilot races over several seeds and levels and prints a summary per level:
race time, finishing order spread, how often every car completed every lap, off-track spells,
roll-overs, and how often the dashboard position agreed with the true order along the track."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

def run(binary, mode, level, seed, extra):
    with tempfile.TemporaryDirectory() as data:
        trace = os.path.join(data, "trace.jsonl")
        env = dict(os.environ, GRIDFIRE_DATA_DIR=data)
        cmd = [binary, "--headless", "--race", "--autopilot", "--json", "--mode", str(mode), "--level", str(level),
               "--seed", str(seed), "--trace", trace, "--trace-every", "1"] + extra
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, check=True).stdout
        report = json.loads(out.strip().splitlines()[-1])
        lines = [json.loads(line) for line in open(trace)]
    return report, lines

def true_order_rank(observed, player):
    """The player's place by laps, checkpoint and distance to the next checkpoint."""
    def key(name):
        return (observed.get(f"cars/{name}/laps", 0), observed.get(f"cars/{name}/checkpoint", 0) % 15,
                -observed.get(f"cars/{name}/distance", 0.0))
    names = {k.split("/")[1] for k in observed if k.startswith("cars/") and k.endswith("/laps")}
    mine = key(player)
    return 1 + sum(1 for n in names if n != player and key(n) > mine)

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/src/app/gridfire")
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--levels", default="1,2,3")
    parser.add_argument("--mode", type=int, default=0)
    parser.add_argument("extra", nargs="*")
    args = parser.parse_args()
    for level in [int(x) for x in args.levels.split(",")]:
        times, complete, results, spread, agree, samples = [], 0, [], [], 0, 0
        worst_off, rolls = 0.0, 0
        for seed in range(1, args.seeds + 1):
            report, lines = run(args.binary, args.mode, level, seed, args.extra)
            times.append(report["race_time"])
            results.append((report["result"], report["player_rank"]))
            cars = report["cars"]
            if all(c["finished"] for c in cars):
                complete += 1
            last = lines[-1]["observed"]
            worst_off = max([worst_off] + [v for k, v in last.items() if k.endswith("/offTrackSeconds")])
            rolls += sum(1 for k, v in last.items() if k.endswith("/rolledOver") and v)
            player = next(c["name"] for c in cars if c["tag"] == "Player")
            for line in lines:
                o = line["observed"]
                if o.get("race/phase") != "racing" or "dashboard/position" not in o:
                    continue
                samples += 1
                agree += str(true_order_rank(o, player)) == str(o["dashboard/position"])
            spread.append(report["player_rank"])
        print(f"level {level}: race time {min(times):.1f}-{max(times):.1f} s (mean {sum(times)/len(times):.1f}), "
              f"all cars finished in {complete}/{len(times)} races, player finishing places {sorted(spread)}, "
              f"results {sorted(set(str(r) for r in results))}, longest off-track spell {worst_off:.1f} s, "
              f"roll-overs {rolls}, dashboard position agreed with the true order in "
              f"{(100.0 * agree / samples) if samples else 0:.0f}% of {samples} samples")
    return 0

if __name__ == "__main__":
    sys.exit(main())

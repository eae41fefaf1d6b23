#!/usr/bin/env python3
"""Runs headless autopilot races over several seeds, levels and game modes and prints a summary
per level and mode: wins, how often the player's car was destroyed, how often the race was
decided before the player's first lap, the finishing places, race times and best laps, how often
every car completed every lap, off-track spells, roll-overs, how often the dashboard position
agreed with the true order along the track, and in the timed mode how often the player finished
before the race clock ran out and with how many seconds left. A table of the balance figures
closes the report."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Cars closer than this along the track (metres) may stand either way round in the true order.
LEVEL_BAND = 6.0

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

def agrees_with_true_order(observed, player, shown):
    """Whether the shown place fits the order of how far each car has come along the track."""
    travelled = {k.split("/")[1]: v for k, v in observed.items() if k.startswith("cars/") and k.endswith("/travelled")}
    if player not in travelled:
        return False
    mine = travelled[player]
    others = [v for name, v in travelled.items() if name != player]
    clearly_ahead = sum(1 for v in others if v > mine + LEVEL_BAND)
    ahead_or_level = sum(1 for v in others if v > mine - LEVEL_BAND)
    return 1 + clearly_ahead <= int(shown) <= 1 + ahead_or_level

def place_word(report, player):
    """The finishing place, or why the player has none."""
    if report["player_rank"] > 0:
        return str(report["player_rank"])
    hp = player.get("hp")
    return "destroyed" if hp is not None and hp <= 0 else "not finished"

def result_word(result):
    return {"Win": "won", "Loose": "lost"}.get(result, "none")

def summarise(level, mode, races):
    times, best_laps, places, complete = [], [], [], 0
    wins = destroyed = early = agree = samples = rolls = beat_clock = 0
    worst_off = 0.0
    clock_left = []
    timed = False
    for report, lines in races:
        cars = report["cars"]
        player = next(c for c in cars if c["tag"] == "Player")
        times.append(report["race_time"])
        if report.get("best_lap") is not None:
            best_laps.append(report["best_lap"])
        wins += report["result"] == "Win"
        destroyed += player["hp"] is not None and player["hp"] <= 0
        early += report["result"] is not None and player["laps"] == 0
        places.append(place_word(report, player))
        complete += all(c["finished"] for c in cars)
        last = lines[-1]["observed"]
        worst_off = max([worst_off] + [v for k, v in last.items() if k.endswith("/offTrackSeconds")])
        rolls += sum(1 for k, v in last.items() if k.endswith("/rolledOver") and v)
        # The race clock ran: the timed mode on a level with a time limit.
        if mode == 2 and lines[0]["observed"].get("race/LevelTime") != last.get("race/LevelTime"):
            timed = True
            if player["finished"] and last.get("race/LevelTime", 0) > 0:
                beat_clock += 1
                clock_left.append(last["race/LevelTime"])
        for line in lines:
            o = line["observed"]
            if o.get("race/phase") != "racing" or "dashboard/position" not in o:
                continue
            samples += 1
            agree += agrees_with_true_order(o, player["name"], o["dashboard/position"])
    results = sorted(set(result_word(r["result"]) for r, _ in races))
    best = f"{min(best_laps):.1f} s" if best_laps else "none"
    clock = "-"
    if timed:
        left = f", {min(clock_left):.0f}-{max(clock_left):.0f} s left" if clock_left else ""
        clock = f"{beat_clock}/{len(races)}"
        print(f"level {level}, mode {mode}: the player beat the clock in {beat_clock} of {len(races)}{left}")
    print(f"level {level}, mode {mode}: {wins} won of {len(races)}, player destroyed {destroyed}, decided before the "
          f"first lap {early}; results {', '.join(results)}; places {', '.join(sorted(places))}; race time "
          f"{min(times):.1f}-{max(times):.1f} s (mean {sum(times)/len(times):.1f}), best lap {best}; all cars "
          f"finished in {complete}/{len(races)} races; longest off-track spell {worst_off:.1f} s; roll-overs {rolls}; "
          f"dashboard position agreed with the true order in {(100.0 * agree / samples) if samples else 0:.0f}% of "
          f"{samples} samples")
    spread = f"{min(times):.0f}-{max(times):.0f} s"
    return wins, destroyed, early, clock, spread, f"{worst_off:.1f} s", rolls, len(races)

def every_level(extra):
    """1 to the number of levels in levels.json of the content folder the races read."""
    folder = os.environ.get("GRIDFIRE_CONTENT_DIR") or os.path.join(os.path.dirname(__file__), "..", "data")
    if "--content-dir" in extra:
        folder = extra[extra.index("--content-dir") + 1]
    text = "".join(line for line in open(os.path.join(folder, "levels.json")) if not line.lstrip().startswith("//"))
    return list(range(1, len(json.loads(text)["levels"]) + 1))

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", default="build/src/app/gridfire")
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--levels", default="all", help="level numbers, e.g. 1,2,3; all: every level of the list")
    parser.add_argument("--modes", default="0,1", help="game modes, e.g. 0,1")
    parser.add_argument("--jobs", type=int, default=3, help="races run at once")
    parser.add_argument("extra", nargs="*")
    args = parser.parse_args()
    levels = every_level(args.extra) if args.levels == "all" else [int(x) for x in args.levels.split(",")]
    modes = [int(x) for x in args.modes.split(",")]
    keys = [(level, mode, seed) for level in levels for mode in modes for seed in range(1, args.seeds + 1)]
    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        done = dict(zip(keys, pool.map(lambda k: run(args.binary, k[1], k[0], k[2], args.extra), keys)))
    table = []
    for level in levels:
        for mode in modes:
            races = [done[(level, mode, seed)] for seed in range(1, args.seeds + 1)]
            table.append((level, mode) + summarise(level, mode, races))
    print("\n| level | mode | won | destroyed | decided before lap 1 | beat the clock | race time | longest off-track "
          "| roll-overs | races |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for row in table:
        print("| " + " | ".join(str(x) for x in row) + " |")
    return 0

if __name__ == "__main__":
    sys.exit(main())

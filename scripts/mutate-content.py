#!/usr/bin/env python3
"""Races the game on mutated copies of its own content files (cars, tracks, weapons, levels).

    scripts/mutate-content.py [--count 3000] [--seed 1] [--jobs 3] [--binary build/src/app/gridfire]

Each run copies data/ into a scratch content folder, mutates one real file there (numbers
pushed to extremes, truncation, values of the wrong type, keys named twice, lines lost, control
characters, deep nesting, huge tracks) and runs a short autopilot race on it with --content-dir.
Every run must end normally with the file either loaded or refused with "file:line: what";
a crash, an abort, a hang (no exit within --timeout seconds) or a malformed message fails.
Prints the counts of each outcome and exits non-zero if any run failed.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"
# The level that races each track, and the car each player car file is.
LEVEL_OF_TRACK = {"harbour": 1, "canyon": 2}
CAR_INDEX = {"viper": 0, "brute": 1, "interceptor": 2, "phantom": 3}

EXTREME_NUMBERS = ["1e400", "-1e400", "1e39", "-1e39", "3e9", "-3e9", "2147483648", "-2147483649",
                   "9223372036854775808", "18446744073709551616", "1e308", "-1e308", "0", "-0", "-1",
                   "1e-320", "0.5", "99999999999999999999999", "NaN", "Infinity", "1e", "--1", "0x10"]
WRONG_TYPES = ['"text"', "[]", "{}", "null", "true", "[1, 2]", '{"a": 1}', '""', "[[[]]]"]
NUMBER = re.compile(r"(?<![\w.\"])-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")
KEY = re.compile(r'"([A-Za-z_]+)"\s*:')
VALUE = re.compile(r':\s*(-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?|"[^"]*"|true|false)')


def mutate_number(text, rng):
    spots = list(NUMBER.finditer(text))
    if not spots:
        return text
    m = rng.choice(spots)
    if rng.random() < 0.7:
        new = rng.choice(EXTREME_NUMBERS)
    else:
        new = repr(float(m.group()) * rng.choice([1000.0, 1e6, -1.0, 1e-6, 1e30]))
    return text[:m.start()] + new + text[m.end():]


def truncate(text, rng):
    return text[:rng.randrange(len(text))]


def wrong_type(text, rng):
    spots = list(VALUE.finditer(text))
    if not spots:
        return text
    m = rng.choice(spots)
    return text[:m.start(1)] + rng.choice(WRONG_TYPES) + text[m.end(1):]


def duplicate_key(text, rng):
    lines = text.splitlines(keepends=True)
    keyed = [i for i, line in enumerate(lines) if KEY.search(line) and line.rstrip().endswith(",")]
    if not keyed:
        return text
    i = rng.choice(keyed)
    return "".join(lines[:i + 1] + [lines[i]] + lines[i + 1:])


def drop_line(text, rng):
    lines = text.splitlines(keepends=True)
    del lines[rng.randrange(len(lines))]
    return "".join(lines)


def control_in_key(text, rng):
    spots = list(KEY.finditer(text))
    if not spots:
        return text
    m = rng.choice(spots)
    at = m.start(1) + rng.randrange(len(m.group(1)) + 1)
    control = rng.choice(["\\u0001", "\\n", "\\u001b[31m", "\x01", "\x1b", "\\u0000"])
    return text[:at] + control + text[at:]


def flip_byte(text, rng):
    at = rng.randrange(len(text))
    return text[:at] + rng.choice('{}[],:"\\/ \n\x00') + text[at + 1:]


def deep_nesting(text, rng):
    spots = list(VALUE.finditer(text))
    if not spots:
        return text
    m = rng.choice(spots)
    depth = rng.choice([20, 40, 1000])
    return text[:m.start(1)] + "[" * depth + "]" * depth + text[m.end(1):]


def scale_points(text, rng):
    """Tracks: every coordinate scaled, or the point list repeated (long or dense tracks)."""
    try:
        doc = json.loads("\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//")))
    except (ValueError, RecursionError):
        return text
    if not isinstance(doc, dict) or "points" not in doc:
        return mutate_number(text, rng)
    if rng.random() < 0.5:
        factor = rng.choice([0.0, 0.001, 30.0, 1000.0, 1e9])
        doc["points"] = [[c * factor for c in p] for p in doc["points"]]
    else:
        doc["points"] = doc["points"] * rng.choice([2, 40, 100])
    return json.dumps(doc)


MUTATIONS = [mutate_number, mutate_number, mutate_number, truncate, wrong_type, wrong_type, duplicate_key,
             drop_line, control_in_key, flip_byte, deep_nesting, scale_points]


def content_files():
    files = []
    for folder in ("cars", "tracks", "weapons"):
        for path in sorted((DATA / folder).glob("*.json")):
            if folder == "cars" and path.stem not in CAR_INDEX and path.stem != "rival":
                continue  # not raced (the bench car)
            files.append(path.relative_to(DATA))
    return files + [Path("levels.json")]


def run_one(index, args, files):
    rng = random.Random(args.seed * 1000003 + index)
    relative = rng.choice(files)
    text = (DATA / relative).read_text()
    names = []
    for _ in range(rng.choice([1, 1, 1, 2, 3])):
        mutation = rng.choice(MUTATIONS)
        if mutation is scale_points and relative.parent.name != "tracks":
            mutation = mutate_number
        if not text:
            break
        text = mutation(text, rng)
        names.append(mutation.__name__)
    scratch = Path(tempfile.mkdtemp(prefix="mutate-", dir=args.scratch))
    try:
        content = scratch / "content"
        shutil.copytree(DATA, content)
        target = content / relative
        target.write_bytes(text.encode("utf-8", "surrogateescape"))
        level = LEVEL_OF_TRACK.get(relative.stem, 1) if relative.parent.name == "tracks" else rng.choice([1, 2, 3])
        car = CAR_INDEX.get(relative.stem, rng.randrange(4))
        command = [args.binary, "--headless", "--race", "--autopilot", "--level", str(level), "--car", str(car),
                   "--frames", str(args.frames), "--content-dir", str(content), "--data-dir", str(scratch / "store")]
        try:
            run = subprocess.run(command, capture_output=True, timeout=args.timeout)
        except subprocess.TimeoutExpired:
            return index, "hang", relative, names, text
        err = run.stderr.decode("utf-8", "replace")
        if run.returncode < 0 or run.returncode >= 128:
            return index, f"crash (exit {run.returncode})", relative, names, text
        if run.returncode != 0:
            return index, f"failed (exit {run.returncode}): {err.strip()[:200]}", relative, names, text
        mentions = [line for line in err.splitlines() if str(target) in line]
        if not mentions:
            return index, "loaded", relative, names, text
        form = re.compile(r"^warning: " + re.escape(str(target)) + r":[1-9]\d*: [^\x00-\x1f\x7f]+$")
        bad = [line for line in mentions if not form.match(line)]
        if bad:
            return index, "malformed message: " + bad[0][:200], relative, names, text
        return index, "refused", relative, names, text
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=90, help="frames of each race (default 90)")
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds before a run counts as hung")
    parser.add_argument("--binary", default=str(ROOT / "build" / "src" / "app" / "gridfire"))
    parser.add_argument("--keep", help="folder to keep every failing mutated file in")
    args = parser.parse_args()
    args.scratch = tempfile.mkdtemp(prefix="gridfire-mutate-")
    files = content_files()
    counts = collections.Counter()
    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for index, outcome, relative, names, text in pool.map(lambda i: run_one(i, args, files),
                                                                   range(args.count)):
                kind = outcome if outcome in ("loaded", "refused") else outcome.split(" ")[0].rstrip(":")
                counts[kind] += 1
                if (index + 1) % 500 == 0:
                    print(f"{index + 1} runs: " + ", ".join(f"{counts[k]} {k}" for k in sorted(counts)), flush=True)
                if outcome not in ("loaded", "refused"):
                    failures.append((index, outcome, relative, names))
                    print(f"run {index}: {relative} after {'+'.join(names)}: {outcome}", file=sys.stderr)
                    if args.keep:
                        Path(args.keep).mkdir(parents=True, exist_ok=True)
                        Path(args.keep, f"{index}-{relative.stem}.json").write_bytes(
                            text.encode("utf-8", "surrogateescape"))
    finally:
        shutil.rmtree(args.scratch, ignore_errors=True)
    print(f"{args.count} mutated content files (seed {args.seed}): " +
          ", ".join(f"{counts[k]} {k}" for k in sorted(counts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Win rates of the autoplay bot, for judging the fairness of the levels.

Each run plays one level on a fresh data folder whose store is seeded with the level (and, for a band,
with a course of nine patterns drawn from that band), so every run starts where it should:

    tests/app/winrates.py BUILD/app/snowcrowd                 # levels 1-10, bands, random courses
    tests/app/winrates.py BUILD/app/snowcrowd --seeds 20 --random 100 --jobs 8

Prints one table: wins per level 1-10, per pattern band (11-15, 16-20, 21-25, 26-28) and over random
courses above level 10. Exits 0; it measures, it does not judge.
"""
import argparse
import concurrent.futures
import json
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

BANDS = [(11, 15), (16, 20), (21, 25), (26, 28)]


def play(binary, level, seed, course=None):
    with tempfile.TemporaryDirectory(prefix="snowcrowd-winrate-") as data:
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
        db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)")
        db.execute("INSERT INTO prefs VALUES('PLAYER_MAP_LEVEL_KEY', ?)", (level,))
        if course:
            db.execute("INSERT INTO prefs VALUES('PLAYER_MAP_DATA_KEY', ?)",
                       (json.dumps({"PatternIdxs": course, "ColorIdx": 0}, separators=(",", ":")),))
        db.commit()
        db.close()
        report = os.path.join(data, "report.json")
        result = subprocess.run([binary, "--headless", "--autoplay", "--levels", "1", "--seed", str(seed),
                                 "--data-dir", data, "--report", report],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        if result.returncode != 0:
            return None
        with open(report) as f:
            run = json.load(f)["runs"][0]
        return run


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--seeds", type=int, default=10, help="seeds per level and per band")
    parser.add_argument("--random", type=int, default=100, help="runs on random courses above level 10")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--levels", default="1-10", help="fixed levels to play, e.g. 1-10 or 3,7")
    args = parser.parse_args()

    if "-" in args.levels:
        lo, hi = args.levels.split("-")
        levels = list(range(int(lo), int(hi) + 1))
    else:
        levels = [int(x) for x in args.levels.split(",") if x]

    jobs = []
    for level in levels:
        for seed in range(1, args.seeds + 1):
            jobs.append((f"level {level}", level, seed, None))
    for lo, hi in BANDS:
        for seed in range(1, args.seeds + 1):
            pick = random.Random(seed * 1000 + lo)
            course = [pick.randint(lo, hi) for _ in range(9)]
            jobs.append((f"band {lo}-{hi}", 11, seed, course))
    for seed in range(1, args.random + 1):
        jobs.append(("random 11+", 11 + seed % 20, seed, None))

    results = {}
    losses = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.binary, level, seed, course): (name, seed, course)
                   for name, level, seed, course in jobs}
        for future in concurrent.futures.as_completed(futures):
            name, seed, course = futures[future]
            run = future.result()
            won, total = results.get(name, (0, 0))
            ok = bool(run and run["won"])
            results[name] = (won + ok, total + 1)
            if not ok:
                losses.setdefault(name, []).append((seed, run["patterns"] if run else course))

    order = [f"level {l}" for l in levels] + [f"band {lo}-{hi}" for lo, hi in BANDS] + ["random 11+"]
    print(f"{'set':<14} {'won':>5} {'runs':>5} {'rate':>6}")
    for name in order:
        if name in results:
            won, total = results[name]
            print(f"{name:<14} {won:>5} {total:>5} {100.0 * won / total:>5.0f}%")
    for name in order:
        for seed, patterns in sorted(losses.get(name, [])):
            print(f"lost: {name}, seed {seed}, patterns {patterns}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the stored course patterns (assets/MapPattern/Pattern<N>.json) from the layouts in courses.py.

  tools/patterns/make_patterns.py            write every pattern
  tools/patterns/make_patterns.py --check    write nothing; exit 1 if a stored file differs from its layout
  tools/patterns/make_patterns.py --summary  print each pattern's length, contents and best-case crowd
  tools/patterns/make_patterns.py --draw 7   print a top view of pattern 7

Edit courses.py, run this, then run game_patterns_tests: it checks the lanes, gates and animals of every
written pattern and names the pattern and the place that breaks a rule.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from courses import PATTERNS  # noqa: E402

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT_DIR = os.path.join(REPO, "assets", "MapPattern")


def file_name(number, out_dir):
    return os.path.join(out_dir, "Pattern%d.json" % number)


def summary():
    print("%-3s %-6s %5s %5s %5s %5s %5s %5s  %s" % ("n", "length", "trees", "skier", "gates", "ramps", "anim", "best", "design"))
    for number in sorted(PATTERNS):
        p = PATTERNS[number]
        c = p.counts()
        print("%-3d %-6g %5d %5d %5d %5d %5d %5d  %s" % (
            number, p.length, c.get("TreeRoot", 0), c.get("Human", 0), c.get("GrowthPlatform", 0),
            c.get("Slope", 0), c.get("Animal", 0), p.best_crowd(), p.title))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the stored files, write nothing")
    parser.add_argument("--summary", action="store_true", help="print a table of the patterns")
    parser.add_argument("--draw", type=int, metavar="N", help="print a top view of pattern N")
    parser.add_argument("--out", default=OUT_DIR, help="folder of the pattern files (default: %(default)s)")
    args = parser.parse_args()

    missing = [n for n in range(1, 29) if n not in PATTERNS]
    if missing:
        print("no layout for pattern(s) %s" % ", ".join(map(str, missing)), file=sys.stderr)
        return 1

    if args.draw is not None:
        if args.draw not in PATTERNS:
            print("no pattern %d (1-28)" % args.draw, file=sys.stderr)
            return 1
        print(PATTERNS[args.draw].draw())
        return 0

    if args.summary:
        summary()
        return 0

    stale = []
    for number in sorted(PATTERNS):
        text = PATTERNS[number].text()
        path = file_name(number, args.out)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    stored = f.read()
            except OSError:
                stored = None
            if stored != text:
                stale.append(path)
            continue
        os.makedirs(args.out, exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)

    if stale:
        print("stored patterns differ from tools/patterns/courses.py (run tools/patterns/make_patterns.py):",
              file=sys.stderr)
        for path in stale:
            print("  " + os.path.relpath(path, REPO), file=sys.stderr)
        return 1
    if not args.check:
        print("wrote %d patterns to %s" % (len(PATTERNS), os.path.relpath(args.out, REPO)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers run app -> tools, game -> framework -> engine; inside game/, audio, content and autoplay sit on
top of the game library. Links catch most wrong arrows, but not an include of an inline-only header, so this reads
the includes themselves."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# What each top folder (or game subfolder) may include, besides itself and the standard and system headers.
ALLOWED = {
    "engine": {"engine"},
    "framework": {"engine", "framework"},
    "game": {"engine", "framework", "game"},
    "game/audio": {"engine", "framework", "game", "game/audio"},
    "game/content": {"engine", "framework", "game", "game/audio", "game/content"},
    "game/autoplay": {"engine", "framework", "game", "game/autoplay"},
    "tools": {"engine", "framework", "game", "game/audio", "game/content", "game/autoplay", "tools"},
    "app": {"engine", "framework", "game", "game/audio", "game/content", "game/autoplay", "tools", "app"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(rel: str) -> str | None:
    for top in ("game/audio", "game/content", "game/autoplay"):
        if rel.startswith(top + "/"):
            return top
    head = rel.split("/", 1)[0]
    return head if head in ALLOWED else None


def main() -> int:
    wrong = []
    paths = [p for top in ("engine", "framework", "game", "tools", "app") for p in (ROOT / top).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(ROOT).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            target = layer_of(inc)
            if target is not None and target not in ALLOWED[own]:
                wrong.append(f"{rel}: includes {inc} ({own} may not include {target})")
    for line in wrong:
        print(line)
    print(f"layering: {len(wrong)} include(s) point up a layer")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())

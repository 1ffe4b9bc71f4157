#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own, or a game folder links one above it.

The layers run app -> tools, game -> framework -> engine, and app -> packaging (the icon). Inside game/ each folder is a layer of its own, in
GAME_ORDER from the bottom: base, data, course, crowd, objects, ui, flow; above flow the sounds (audio), the
content that puts the game together (content, which may use the sounds) and the bot (autoplay). Links catch
most wrong arrows, but not an include of an inline-only header, so this reads the includes themselves; a
game folder missing from GAME_ORDER fails too, so a new folder gets a place before it gets a tangle."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
GAME_ORDER = ["base", "data", "course", "crowd", "objects", "ui", "flow"]
# Above flow, beside each other: what each may include besides the game below flow.
GAME_TOP = {"audio": set(), "content": {"audio"}, "autoplay": set()}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MODULE = re.compile(r"snow_module\(\s*(\w+)([^)]*)\)", re.S)


def game_layers() -> dict[str, set[str]]:
    allowed = {}
    below = {"engine", "framework"}
    for name in GAME_ORDER:
        below = below | {f"game/{name}"}
        allowed[f"game/{name}"] = set(below)
    for name, beside in GAME_TOP.items():
        allowed[f"game/{name}"] = below | {f"game/{name}"} | {f"game/{b}" for b in beside}
    return allowed


GAME = game_layers()
EVERY_GAME = set(GAME)
ALLOWED = {
    "engine": {"engine"},
    "framework": {"engine", "framework"},
    **GAME,
    "tools": {"engine", "framework", "tools"} | EVERY_GAME,
    "app": {"engine", "framework", "tools", "app", "packaging"} | EVERY_GAME,
    # The icon's drawing stands alone: the packaging and the program's window both show it.
    "packaging": {"packaging"},
}


def layer_of(rel: str) -> str | None:
    parts = rel.split("/")
    if parts[0] == "game" and len(parts) > 2:
        return f"game/{parts[1]}"
    return parts[0] if parts[0] in ALLOWED else None


def wrong_includes() -> list[str]:
    wrong = []
    tops = ("engine", "framework", "game", "tools", "app", "packaging")
    paths = [p for top in tops for p in (ROOT / top).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(ROOT).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        if own not in ALLOWED:
            wrong.append(f"{rel}: {own} has no place in the game's layer order (tests/layers/check_layers.py)")
            continue
        for inc in INCLUDE.findall(path.read_text(errors="replace")):
            target = layer_of(inc)
            if target is None:
                continue
            if target not in ALLOWED:
                wrong.append(f"{rel}: includes {inc} ({target} has no place in the game's layer order)")
            elif target not in ALLOWED[own]:
                wrong.append(f"{rel}: includes {inc} ({own} may not include {target})")
    return wrong


def wrong_links() -> list[str]:
    """A game folder's library may link only game libraries of the layers it may include."""
    wrong = []
    for cmake in sorted((ROOT / "game").glob("*/CMakeLists.txt")):
        own = f"game/{cmake.parent.name}"
        for target, args in MODULE.findall(cmake.read_text()):
            for dep in re.findall(r"\bgame_(\w+)\b", args):
                if own in ALLOWED and f"game/{dep}" not in ALLOWED[own]:
                    wrong.append(f"{cmake.relative_to(ROOT)}: {target} links game_{dep}, a layer above it")
    return wrong


def main() -> int:
    wrong = wrong_includes() + wrong_links()
    for line in wrong:
        print(line)
    print(f"layering: {len(wrong)} include(s) or link(s) point up a layer")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())

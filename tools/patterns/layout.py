"""Building blocks for laying out course patterns, and the writer of the stored JSON form.

A pattern is a list of placed objects in pattern-local world units: x across the slope (walls at about
-5 and +5, objects kept within -4..4, trees also at the foot of a bank), z down the slope from 0 to the
pattern's length, y up (always 0).
"""

import json
import os
import re
import struct

# Footprints the helpers and the summary assume (see the templates in game/content).
GATE_WIDTH = 3.0
X_LIMIT = 4.0
# The foot of a snow bank: a skier pressed against a bank (its centre at 4.81) meets a trunk here, one that
# keeps off the bank (|x| < 4.3) does not. Only trees stand this far out.
BANK_X = 4.8

COURSE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "course")


def _table(header, row):
    """The rows of one of the game's tables in game/course, so the layouts write only names it reads."""
    path = os.path.normpath(os.path.join(COURSE_DIR, header))
    with open(path, encoding="utf-8") as f:
        rows = re.findall(row, f.read())
    if not rows:
        raise RuntimeError("found no table rows in %s; did the table's form change?" % path)
    return rows


# Kind -> "UnitName", from kCourseKinds ({CourseKind::Tree, "TreeRoot", ...}).
UNITS = dict(_table("CourseKinds.h", r'\{CourseKind::(\w+),\s*"([^"]+)"'))
UNIT_HUMAN = UNITS["Skier"]
UNIT_TREE = UNITS["Tree"]
UNIT_RAMP = UNITS["Ramp"]
UNIT_ANIMAL = UNITS["Animal"]
UNIT_GATE = UNITS["Gate"]
UNIT_END = UNITS["End"]

# Gate types by stored number, from kGateTypes ({GrowthPlatformType::MULTIPLE, "MULTIPLE", 'x', ...}).
GATE_NAMES, GATE_SIGNS = zip(*_table("GateTypes.h", r"\{GrowthPlatformType::\w+,\s*\"(\w+)\",\s*'(.)'"))
GATE_TYPES = {sign: number for number, sign in enumerate(GATE_SIGNS)}  # "x" -> 0, "+" -> 1, "-" -> 2
# What a flawless crowd becomes through a gate, for the summary; a type without a rule here is passed by.
BEST_THROUGH = {
    "MULTIPLE": lambda crowd, num: crowd * num,
    "ADD": lambda crowd, num: crowd + min(crowd, num),
    "SUB": lambda crowd, num: crowd - min(crowd, num),
}


def f32(value):
    """The value as the game stores it: a 32-bit float."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def number_text(value):
    """The shortest fixed text that reads back to the same 32-bit float, always with a decimal point."""
    value = f32(value)
    if value == 0.0:
        return "0.0"
    for decimals in range(0, 10):
        text = "%.*f" % (decimals, value)
        if f32(float(text)) == value:
            break
    return text if "." in text else text + ".0"


def vector_text(x, y, z):
    return '{"x":%s,"y":%s,"z":%s}' % (number_text(x), number_text(y), number_text(z))


class Item:
    """One object of a pattern: its unit name, place, turn about the vertical axis and payload text."""

    def __init__(self, unit, x, z, payload="", turn=0.0):
        limit = BANK_X if unit == UNIT_TREE else X_LIMIT
        if unit != UNIT_END and abs(x) > limit + 1e-6:
            raise ValueError("%s at x %.2f is off the slope (keep within -%g..%g)" % (unit, x, limit, limit))
        self.unit = unit
        self.x = round(x, 2)
        self.z = round(z, 2)
        self.payload = payload
        self.turn = turn

    def line(self):
        return '{"UnitName":%s,"Pos":%s,"Rotation":%s,"PackData":%s}' % (
            json.dumps(self.unit),
            vector_text(self.x, 0.0, self.z),
            vector_text(0.0, self.turn, 0.0),
            json.dumps(self.payload),
        )


def parse_gate(label):
    """'x2', '+5', '-3' -> (type, number)."""
    kind, num = label[0], int(label[1:])
    if kind not in GATE_TYPES or num <= 0:
        raise ValueError("gate label %r is not <sign><n> with a sign of %s" % (label, " ".join(GATE_SIGNS)))
    return GATE_TYPES[kind], num


class Pattern:
    """A pattern under construction. Helpers take pattern-local x and z; `end` closes it."""

    def __init__(self, number, title):
        self.number = number
        self.title = title
        self.items = []
        self.length = None
        # Trees get a varied turn so a row does not look stamped; the sequence is fixed per pattern.
        self._turn_seed = number * 7919 + 17

    # -- single objects ---------------------------------------------------------------------------

    def _next_turn(self):
        self._turn_seed = (self._turn_seed * 1103515245 + 12345) % (1 << 31)
        return float((self._turn_seed >> 8) % 12 * 30)

    def tree(self, x, z, size=1.2):
        size = round(size, 2)
        self.items.append(Item(UNIT_TREE, x, z, vector_text(size, size, size), self._next_turn()))

    def rescue(self, x, z, help=False):
        self.items.append(Item(UNIT_HUMAN, x, z, '{"ShowHelp":%s}' % ("true" if help else "false")))

    def gate(self, x, z, label):
        kind, num = parse_gate(label)
        self.items.append(Item(UNIT_GATE, x, z, '{"Type":%d,"Num":%d}' % (kind, num)))

    def ramp(self, x, z, width=1.0, length=1.0):
        self.items.append(Item(UNIT_RAMP, x, z, vector_text(width, 1.0, length)))

    def animal(self, x, z, facing=0.0):
        """An animal; it paces back and forth along its facing, so 0 or 180 keeps it pacing down the slope."""
        self.items.append(Item(UNIT_ANIMAL, x, z, "", facing))

    def end(self, length):
        self.length = length
        self.items.append(Item(UNIT_END, 0.0, length))

    # -- groups ------------------------------------------------------------------------------------

    def trees(self, z, xs, size=1.2):
        for x in xs:
            self.tree(x, z, size)

    def pair(self, z, centre=0.0, gap=3.0, size=1.0):
        """Two trees gap apart: a crowd running between them scores both."""
        self.tree(centre - gap / 2, z, size)
        self.tree(centre + gap / 2, z, size)

    def avenue(self, z0, count, step, centre=0.0, gap=3.0, size=1.0):
        for i in range(count):
            self.pair(z0 + i * step, centre, gap, size)

    def slalom(self, z0, count, step, offset=1.5, first=1, size=1.1):
        """Single trees alternating side to side: first = +1 starts on the right (+x)."""
        for i in range(count):
            side = first if i % 2 == 0 else -first
            self.tree(side * offset, z0 + i * step, size)

    def wall(self, z, gap_centre, gap=3.6, step=0.9, size=1.0):
        """A row of trees across the slope with one opening gap wide (between trunk centres). Its trunks
        stand closer than a skier is wide and it reaches both banks, so the only way past is its opening."""
        for side, edge in ((-1, gap_centre - gap / 2), (1, gap_centre + gap / 2)):
            xs = []
            x = edge
            while side * x <= X_LIMIT + 1e-6:
                xs.append(x)
                x += side * step
            # The last tree before the bank: too near the bank's own to stand apart, it moves in between,
            # so no skier fits past on either side of it.
            if len(xs) > 1 and side * xs[-1] > BANK_X - 0.8:
                # On the pattern tool's 0.1 grid, so the tool saves the pattern back unchanged.
                xs[-1] = round((xs[-2] + side * BANK_X) / 2, 1)
            elif xs and side * xs[-1] > BANK_X - 0.8:
                xs.pop()
            for x in xs:
                self.tree(x, z, size)
            self.tree(side * BANK_X, z, size)

    def bank_trees(self, z0, z1, step, start=1, size=1.6):
        """Trees at the foot of the banks, alternating sides every `step`: a crowd that hugs a bank runs
        into them, one that drifts against a bank for a moment mostly does not."""
        side = start
        z = z0
        while z <= z1 + 1e-6:
            taken = any(item.unit == UNIT_TREE and abs(item.x - side * BANK_X) < 0.8 and abs(item.z - z) < 2.0
                        for item in self.items)
            if not taken:
                self.tree(side * BANK_X, z, size)
            side = -side
            z += step

    def copse(self, x, z, size=1.2):
        """A tight knot of three trees, about 1.6 wide and 6 long: something to jump or to go around."""
        self.tree(x - 0.6, z, size)
        self.tree(x + 0.6, z + 2.5, size)
        self.tree(x - 0.3, z + 5.0, size)

    def rescues(self, z, xs, help=False):
        for x in xs:
            self.rescue(x, z, help)

    def column(self, x, z0, count, step=3.0, help=False):
        """Rescue skiers one behind the other: a crowd on that line picks up all of them."""
        for i in range(count):
            self.rescue(x, z0 + i * step, help)

    def choice(self, z, left, right, centre=0.0, spread=4.2):
        """Two gates side by side with an opening between them; left is at -x."""
        self.gate(centre - spread / 2, z, left)
        self.gate(centre + spread / 2, z, right)

    def needle(self, z, outer, inner, spread=3.4):
        """Three gates across the slope: the middle one is the prize, the outer two the penalty."""
        self.gate(-spread, z, outer)
        self.gate(0.0, z, inner)
        self.gate(spread, z, outer)

    # -- output ------------------------------------------------------------------------------------

    def text(self):
        if self.length is None:
            raise ValueError("pattern %d has no end" % self.number)
        ends = [item for item in self.items if item.unit == UNIT_END]
        if len(ends) != 1:
            raise ValueError("pattern %d has %d ends" % (self.number, len(ends)))
        body = [item for item in self.items if item.unit != UNIT_END]
        body.sort(key=lambda item: (item.z, item.x))
        return "[\n" + ",\n".join(item.line() for item in body + ends) + "\n]\n"

    def best_crowd(self, start=1):
        """The crowd a flawless run could finish with: every skier rescued, the best gate of every row."""
        crowd = start
        rows = {}
        events = []
        for item in self.items:
            if item.unit == UNIT_HUMAN:
                events.append((item.z, "rescue", None))
            elif item.unit == UNIT_GATE:
                rows.setdefault(item.z, []).append(json.loads(item.payload))
        for z, gates in rows.items():
            events.append((z, "gates", gates))
        for _, kind, gates in sorted(events, key=lambda e: e[0]):
            if kind == "rescue":
                crowd += 1
                continue
            options = []
            for gate in gates:
                through = BEST_THROUGH.get(GATE_NAMES[gate["Type"]], lambda crowd, num: crowd)
                options.append(through(crowd, gate["Num"]))
            if len(gates) == 1 or any(option < crowd for option in options):
                options.append(crowd)  # a lone gate or a bad row can be passed by
            crowd = max(options)
        return crowd

    def draw(self, step=1.0):
        """A top view, the start at the top: T tree, H skier, + x - gates, ^ ramp, A animal, | banks."""
        columns = 41  # x from -5 to 5 by 0.25
        rows = int(self.length / step) + 1
        grid = [[" "] * columns for _ in range(rows)]
        marks = {UNIT_TREE: "T", UNIT_HUMAN: "H", UNIT_RAMP: "^", UNIT_ANIMAL: "A"}
        for item in self.items:
            if item.unit == UNIT_END:
                continue
            row = min(rows - 1, int(round(item.z / step)))
            col = int(round((item.x + 5.0) / 0.25))
            if item.unit == UNIT_GATE:
                gate = json.loads(item.payload)
                sign = GATE_SIGNS[gate["Type"]]
                label = "%s%d" % (sign, gate["Num"])
                for c in range(col - 6, col + 7):
                    if 0 <= c < columns:
                        grid[row][c] = "="
                for i, ch in enumerate(label):
                    grid[row][col - len(label) // 2 + i] = ch
            elif item.unit == UNIT_RAMP:
                for c in range(col - 5, col + 6):
                    grid[row][c] = "^"
            else:
                grid[row][col] = marks[item.unit]
        lines = ["Pattern %d: %s" % (self.number, self.title)]
        for r in range(rows):
            lines.append("%6.1f |%s|" % (r * step, "".join(grid[r])))
        return "\n".join(lines)

    def counts(self):
        result = {}
        for item in self.items:
            result[item.unit] = result.get(item.unit, 0) + 1
        return result

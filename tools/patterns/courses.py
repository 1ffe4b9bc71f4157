"""The 28 course patterns.

Patterns 1-10 are the first ten levels, one whole course each, bringing in one thing at a time.
Patterns 11-28 are stretches that levels above 10 chain at random, in four bands: 11-15 easy,
16-20 medium, 21-25 hard, 26-28 hardest. A stretch may open a course with a crowd of one, so each
can be run by a lone skier who steers well, from wherever the previous stretch left it. A small crowd
is what a wall takes, so the bands differ most before their first wall: the easy ones grow the crowd
first, the harder ones less and sooner.

Rules every layout keeps (tests/game/patterns checks them on the written files):
- a lane at least 3 wide between trunks, minus gates and animals runs through the whole pattern;
- a minus gate always stands beside a better gate or in the flight of a ramp, never alone across;
- a lone skier can keep clear of every animal's notice;
- rescue skiers stand clear of trunks and gates.
"""

from layout import BANK_X, Pattern

PATTERNS = {}


def pattern(number, title):
    def register(build):
        p = Pattern(number, title)
        build(p)
        PATTERNS[number] = p
        return build

    return register


def edges(p, z0, z1, step=12.0, size=2.0, start=1):
    """Big trees at the foot of the snow banks, alternating sides: a score for a bold line, and the end of
    a crowd that hugs the bank."""
    side = start
    z = z0
    while z <= z1 + 1e-6:
        p.tree(BANK_X * side, z, size)
        side = -side
        z += step


# ---------------------------------------------------------------------------------------------------
# Levels 1-10


@pattern(1, "First run: skiers waiting off the line, left then right, an avenue and a gentle slalom")
def level1(p):
    # Teaches steering: one skier waits on the line, every other one off it, on the player's left (world
    # +x, the camera looks back up the slope) and then on the right, so a crowd that runs straight
    # gathers one and a crowd that follows them gathers all. The centre line stays clear of trunks.
    p.rescue(0.0, 12.0, help=True)
    p.column(2.6, 24.0, 2, step=4.0, help=True)
    p.column(-2.6, 40.0, 2, step=4.0, help=True)
    p.avenue(54.0, 3, 8.0)
    p.rescues(80.0, [2.2, 3.0])
    p.rescues(94.0, [-2.2, -3.0])
    p.slalom(108.0, 4, 9.0, offset=1.6)
    p.rescues(146.0, [1.9, 2.7, 3.5])
    p.avenue(156.0, 2, 8.0)
    p.rescues(170.0, [-2.0, -2.8])
    edges(p, 60.0, 168.0, step=18.0)
    p.end(184.0)


@pattern(2, "More trees to weave through and more skiers to collect")
def level2(p):
    p.column(0.0, 14.0, 3)
    p.slalom(32.0, 4, 8.0, offset=1.4, first=-1)
    p.column(0.0, 36.0, 3, step=8.0)
    p.wall(68.0, 0.0, gap=5.0)
    p.rescue(0.0, 70.0)
    # The pairs stand off the centre line: a skier who has not learnt to steer yet is not lost to one tree.
    p.pair(82.0, centre=-2.2)
    p.rescue(-2.2, 82.0)
    p.pair(96.0, centre=2.2)
    p.rescue(2.2, 96.0)
    p.pair(110.0, centre=-2.2)
    p.rescue(-2.2, 110.0)
    p.rescues(124.0, [-1.5, -0.5, 0.5, 1.5])
    p.avenue(138.0, 4, 7.0)
    p.column(0.0, 141.5, 3, step=7.0)
    p.wall(174.0, 1.5, gap=4.0)
    p.rescue(1.5, 180.0, help=True)
    edges(p, 20.0, 60.0, step=20.0, size=1.8)
    edges(p, 186.0, 192.0, size=2.2)
    p.end(200.0)


@pattern(3, "Plus gates: each skier through the gate brings one more, up to its number")
def level3(p):
    p.column(0.0, 14.0, 3)
    p.gate(0.0, 30.0, "+2")
    p.avenue(42.0, 3, 8.0)
    p.column(0.0, 46.0, 2, step=8.0)
    # From here on the straight line ends in trees: the way through a wall is its opening.
    p.wall(64.0, -2.0, gap=4.0)
    p.choice(72.0, "+3", "+5")
    p.slalom(86.0, 4, 8.0, offset=1.6)
    p.column(0.0, 90.0, 3, step=8.0)
    p.rescues(120.0, [-1.0, 0.0, 1.0])
    p.choice(134.0, "+8", "+4")
    p.pair(148.0, centre=-1.6)
    p.rescue(-1.6, 148.0)
    p.pair(160.0, centre=1.6)
    p.rescue(1.6, 160.0)
    # Two walls with their openings on either side: whatever runs straight meets one of them.
    p.wall(168.0, -2.0, gap=4.0)
    p.wall(180.0, 2.0, gap=4.0)
    p.gate(0.0, 188.0, "+6")
    p.rescues(198.0, [-0.8, 0.8])
    edges(p, 24.0, 44.0, step=20.0, size=1.8)
    p.bank_trees(80.0, 200.0, 16.0)
    p.end(210.0)


@pattern(4, "Multiply gates: x2 and x3 beat a small plus once the crowd has grown")
def level4(p):
    p.column(0.0, 14.0, 3)
    p.gate(0.0, 30.0, "x2")
    p.avenue(44.0, 3, 8.0)
    p.column(0.0, 48.0, 2, step=8.0)
    p.choice(70.0, "+5", "x2")
    p.slalom(84.0, 4, 8.0, offset=1.6, first=-1)
    p.column(0.0, 88.0, 3, step=8.0)
    p.wall(118.0, -1.9, gap=4.0)
    p.rescue(-1.9, 122.0, help=True)
    p.choice(134.0, "x3", "+10")
    p.pair(150.0, centre=1.5)
    p.rescue(1.5, 150.0)
    p.pair(164.0, centre=-1.5)
    p.rescue(-1.5, 164.0)
    p.rescues(178.0, [-1.0, 0.0, 1.0])
    p.wall(186.0, -2.0, gap=4.0)
    p.wall(196.0, 2.0, gap=4.0)
    p.gate(0.0, 206.0, "+10")
    edges(p, 20.0, 60.0, step=20.0, size=1.8)
    p.bank_trees(78.0, 210.0, 16.0)
    p.end(220.0)


@pattern(5, "Ramps: a jump carries the skiers over whatever stands in the next twenty units")
def level5(p):
    p.column(0.0, 14.0, 3)
    p.ramp(0.0, 28.0)
    p.column(0.0, 54.0, 2)
    p.gate(0.0, 66.0, "x2")
    # Jump the copse, or go round it on either side.
    p.ramp(0.0, 80.0)
    p.copse(0.0, 88.0)
    p.rescue(-2.8, 91.0)
    p.rescue(2.8, 91.0)
    # Past the landing the straight line meets a wall: a jump is not a way through the whole slope.
    p.wall(104.0, -2.0, gap=4.0)
    p.avenue(112.0, 3, 8.0)
    p.column(0.0, 116.0, 2, step=8.0)
    p.choice(140.0, "x2", "+6")
    # Jump the wall, or find its opening on the right.
    p.ramp(0.0, 156.0)
    p.wall(167.0, 2.6, gap=3.6)
    p.column(0.0, 182.0, 3)
    p.wall(194.0, -2.0, gap=4.0)
    p.wall(206.0, 2.0, gap=4.0)
    p.gate(0.0, 216.0, "x2")
    edges(p, 118.0, 136.0, step=18.0, size=1.8)
    p.bank_trees(40.0, 76.0, 18.0)
    p.end(230.0)


@pattern(6, "Minus gates: always beside a better one, and a ramp to jump the one in the middle")
def level6(p):
    p.column(0.0, 14.0, 3)
    p.wall(28.0, 2.0, gap=4.4)
    p.rescue(2.0, 32.0)
    p.choice(40.0, "x2", "-2")
    p.avenue(50.0, 3, 8.0)
    p.column(0.0, 54.0, 2, step=8.0)
    p.choice(74.0, "-3", "+6")
    p.slalom(86.0, 4, 8.0, offset=1.6)
    p.column(0.0, 90.0, 3, step=8.0)
    p.needle(118.0, "-5", "x2")
    p.pair(132.0, centre=-1.6)
    p.rescue(-1.6, 132.0)
    p.pair(144.0, centre=1.6)
    p.rescue(1.6, 144.0)
    p.ramp(0.0, 158.0)
    p.gate(0.0, 170.0, "-4")
    p.rescues(184.0, [-2.0, 0.0, 2.0])
    p.choice(198.0, "x2", "-10")
    p.wall(204.0, -2.0, gap=4.0)
    p.wall(214.0, 2.0, gap=4.0)
    p.gate(0.0, 226.0, "+10")
    edges(p, 22.0, 62.0, step=20.0, size=1.8)
    p.bank_trees(80.0, 110.0, 15.0)
    p.end(240.0)


@pattern(7, "Animals: they pace by the banks and chase whoever comes near")
def level7(p):
    p.column(0.0, 14.0, 3)
    p.rescues(26.0, [-0.8, 0.8])
    p.wall(38.0, -2.2, gap=4.0)
    p.gate(-1.6, 46.0, "x2")
    # The first animal on the right; the skiers on the left show the safe line.
    p.animal(3.8, 62.0, facing=180.0)
    p.rescue(-2.6, 56.0, help=True)
    p.rescue(-3.0, 64.0)
    p.avenue(80.0, 3, 8.0)
    p.column(0.0, 84.0, 2, step=8.0)
    p.choice(106.0, "+5", "x2")
    p.animal(-3.8, 128.0)
    p.pair(128.0, centre=2.4)
    p.rescue(2.4, 134.0)
    p.slalom(146.0, 4, 8.0, offset=1.6, first=-1)
    p.column(0.0, 150.0, 3, step=8.0)
    p.choice(180.0, "-4", "x2")
    # A skier close to the last animal: worth the risk only with a crowd to spare.
    p.animal(3.6, 200.0, facing=180.0)
    p.rescue(1.6, 200.0)
    p.rescue(-3.0, 196.0)
    p.wall(216.0, -2.0, gap=4.0)
    p.gate(0.0, 232.0, "+8")
    p.bank_trees(80.0, 100.0, 20.0)
    p.end(250.0)


@pattern(8, "Walls with moving openings, a copse to jump, a needle of gates")
def level8(p):
    # From here on a course asks for a line before the crowd has grown: two skiers, then walls whose
    # openings move, each with a skier waiting behind it for the crowd that found it.
    p.column(0.0, 14.0, 2)
    p.wall(30.0, -2.2, gap=4.0)
    p.rescue(-2.2, 34.0)
    p.wall(44.0, 1.8)
    p.rescue(1.8, 48.0)
    p.choice(60.0, "x2", "+3")
    p.ramp(0.0, 76.0)
    p.copse(0.0, 84.0)
    p.rescue(-2.8, 87.0)
    p.rescue(2.8, 87.0)
    p.choice(104.0, "-5", "x2")
    p.animal(-3.8, 126.0)
    p.column(2.6, 120.0, 3)
    p.avenue(140.0, 4, 7.0, centre=1.0)
    p.column(1.0, 143.5, 3, step=7.0)
    p.needle(176.0, "-6", "x2")
    p.wall(192.0, 0.0, gap=4.0)
    p.ramp(-2.0, 206.0)
    p.ramp(2.0, 206.0)
    p.trees(218.0, [-2.0, 2.0], 1.3)
    p.choice(236.0, "x2", "+15")
    p.rescues(248.0, [-1.0, 1.0])
    p.end(260.0)


@pattern(9, "Tighter lanes, two animals and harder gate choices")
def level9(p):
    p.column(0.0, 14.0, 2)
    p.wall(26.0, 2.0, gap=3.6)
    p.rescue(2.0, 30.0)
    p.choice(38.0, "+3", "x2")
    p.slalom(48.0, 5, 7.0, offset=1.3)
    p.column(0.0, 51.5, 4, step=7.0)
    p.wall(84.0, 2.0)
    p.wall(96.0, -2.0)
    p.rescue(-2.0, 100.0)
    p.choice(112.0, "x2", "-8")
    p.animal(3.8, 134.0, facing=180.0)
    p.rescues(128.0, [-3.0, -2.0])
    p.animal(-3.8, 160.0)
    p.rescues(160.0, [2.2, 3.2])
    p.ramp(0.0, 176.0)
    p.gate(0.0, 188.0, "-8")
    p.rescues(200.0, [-2.5, 2.5])
    p.needle(214.0, "-10", "x3")
    p.avenue(230.0, 3, 7.0, size=1.2)
    p.column(0.0, 233.5, 2, step=7.0)
    p.wall(256.0, -1.2, gap=3.8)
    p.choice(268.0, "+20", "x2")
    p.end(280.0)


@pattern(10, "The whole mountain: everything the first nine levels brought, one after another")
def level10(p):
    p.column(0.0, 12.0, 3, step=2.5)
    p.wall(26.0, -2.0, gap=4.0)
    p.wall(36.0, 2.0, gap=4.0)
    p.rescue(2.0, 40.0)
    p.gate(0.0, 52.0, "x2")
    p.choice(70.0, "-6", "+6")
    p.ramp(0.0, 84.0)
    p.copse(0.0, 92.0)
    p.rescue(-2.8, 95.0)
    p.rescue(2.8, 95.0)
    p.animal(-3.8, 118.0)
    p.column(2.6, 112.0, 3)
    p.needle(136.0, "-8", "x2")
    p.slalom(150.0, 5, 7.0, offset=1.3, first=-1)
    p.column(0.0, 153.5, 4, step=7.0)
    p.animal(3.8, 196.0, facing=180.0)
    p.rescues(192.0, [-3.0, -2.0])
    p.choice(212.0, "x2", "-12")
    p.ramp(0.0, 226.0)
    p.wall(237.0, -2.6, gap=3.6)
    p.rescues(252.0, [-1.0, 0.0, 1.0])
    p.wall(264.0, 1.6)
    p.choice(280.0, "+25", "x2")
    p.pair(292.0)
    p.end(300.0)


# ---------------------------------------------------------------------------------------------------
# Stretches 11-15: easy


@pattern(11, "Easy: skiers down the middle of an avenue, then a plus gate")
def easy_avenue(p):
    # An easy stretch opens every course above level 10, where the crowd is one skier: its skiers and
    # gates come before its wall, as on the first ten courses, so the crowd has grown when the wall comes.
    # The avenue stands off the centre line, one of its rows on it, and the gate leads across to the
    # wall's opening on the other side: the crowd grows only on a line that is steered.
    p.column(0.0, 6.0, 2)
    p.avenue(18.0, 4, 8.0, centre=-1.5)
    p.column(-1.5, 22.0, 3, step=8.0)
    p.gate(0.8, 48.0, "+5")
    # Every stretch has a wall: a crowd that runs straight or hugs a bank meets one sooner or later. The
    # easy ones leave a wide opening and time to reach it.
    p.wall(57.0, 2.6, gap=4.2)
    p.end(63.0)


@pattern(12, "Easy: a slalom with skiers on the inside line, then a plus gate")
def easy_slalom(p):
    p.slalom(12.0, 4, 8.0, offset=1.6)
    p.column(0.0, 8.0, 4, step=8.0)
    p.gate(1.6, 44.0, "+4")
    p.wall(54.0, 2.5, gap=3.8)
    p.end(62.0)


@pattern(13, "Easy: two good gates to choose from between the trees")
def easy_choice(p):
    p.column(0.0, 8.0, 3)
    p.choice(22.0, "x2", "+3")
    p.trees(30.0, [-4.0, 4.0], 1.8)
    p.wall(38.0, -2.0, gap=4.4)
    p.pair(48.0)
    p.end(56.0)


@pattern(14, "Easy: a ramp, with skiers waiting where the crowd lands")
def easy_hop(p):
    p.ramp(0.0, 10.0)
    p.trees(18.0, [-3.0, 3.0], 1.4)
    p.column(0.0, 34.0, 3)
    p.gate(1.4, 46.0, "+4")
    p.wall(56.0, 2.6, gap=4.0)
    p.end(64.0)


@pattern(15, "Easy: a first small minus beside a plus")
def easy_minus(p):
    p.column(0.0, 8.0, 3)
    p.avenue(20.0, 2, 8.0)
    p.choice(34.0, "+4", "-2")
    p.wall(44.0, -2.3, gap=4.6)
    p.end(52.0)


# ---------------------------------------------------------------------------------------------------
# Stretches 16-20: medium


@pattern(16, "Medium: three tree walls with the opening moving left, right, centre")
def medium_walls(p):
    p.column(0.0, 5.0, 2)
    p.wall(16.0, -2.0, gap=4.0)
    p.rescue(-2.0, 20.0)
    p.wall(29.0, 2.0)
    p.rescue(2.0, 33.0)
    p.wall(42.0, 0.0)
    p.gate(0.0, 54.0, "x2")
    p.end(64.0)


@pattern(17, "Medium: an animal by the right bank, skiers along the left")
def medium_animal(p):
    # The wall opens on the animal's side: through it, then across, away from the animal.
    p.column(-1.0, 6.0, 2)
    p.wall(15.0, 1.6, gap=4.0)
    p.animal(3.8, 28.0, facing=180.0)
    p.column(-2.8, 22.0, 3)
    p.slalom(40.0, 2, 6.0, offset=1.4)
    p.choice(56.0, "+5", "-3")
    p.end(66.0)


@pattern(18, "Medium: jump the copse, then pick the multiply over the minus")
def medium_copse(p):
    p.rescue(0.0, 6.0)
    p.ramp(0.0, 14.0)
    p.copse(0.0, 22.0)
    p.rescue(-2.8, 25.0)
    p.rescue(2.8, 25.0)
    p.column(0.0, 40.0, 2)
    p.wall(50.0, 2.0, gap=4.0)
    p.choice(56.0, "-5", "x2")
    p.end(70.0)


@pattern(19, "Medium: a needle of three gates, the prize in the middle")
def medium_needle(p):
    p.column(0.0, 6.0, 2)
    p.avenue(20.0, 2, 8.0)
    p.wall(35.0, -2.0, gap=3.6)
    p.needle(42.0, "-4", "x2")
    p.trees(52.0, [-3.0, 3.0], 1.4)
    p.end(60.0)


@pattern(20, "Medium: a tight slalom, then a plus or a multiply")
def medium_slalom(p):
    p.slalom(10.0, 5, 6.0, offset=1.2, size=1.0)
    p.column(0.0, 13.0, 4, step=6.0)
    p.wall(46.0, 2.0, gap=4.0)
    p.choice(58.0, "+6", "x2")
    p.end(70.0)


# ---------------------------------------------------------------------------------------------------
# Stretches 21-25: hard


@pattern(21, "Hard: animals on both banks, one after the other")
def hard_animals(p):
    p.column(0.0, 4.0, 2)
    p.animal(3.8, 24.0, facing=180.0)
    p.rescues(24.0, [-3.4, -2.4])
    p.pair(37.0)
    p.wall(42.0, 2.0, gap=4.0)
    p.animal(-3.8, 50.0)
    p.rescues(50.0, [2.4, 3.4])
    p.choice(66.0, "x2", "-6")
    p.end(76.0)


@pattern(22, "Hard: walls whose openings zigzag, then a big minus beside a multiply")
def hard_zigzag(p):
    # A crowd of one that opens a course on this stretch meets its first wall with two skiers beside it.
    p.column(0.0, 5.0, 2)
    p.wall(17.0, -2.2, gap=4.0)
    p.wall(28.0, 2.2)
    p.rescue(2.2, 32.0)
    p.wall(39.0, -2.2)
    p.wall(50.0, 2.2)
    p.rescue(2.2, 54.0)
    p.choice(64.0, "x2", "-8")
    p.end(76.0)


@pattern(23, "Hard: minus gates in every row, and one to jump")
def hard_minus_field(p):
    p.rescue(0.0, 4.0)
    p.choice(14.0, "-5", "+5")
    p.pair(23.0)
    p.choice(32.0, "x2", "-10")
    p.wall(40.0, -2.0, gap=4.0)
    p.ramp(0.0, 46.0)
    p.gate(0.0, 58.0, "-6")
    p.rescues(70.0, [-2.2, 2.2])
    p.end(80.0)


@pattern(24, "Hard: jump a wall, land beside an animal")
def hard_wall_jump(p):
    # Two ways past the wall, on either side: over it from the ramp, or through its opening.
    p.rescue(0.0, 4.0)
    p.ramp(1.8, 12.0)
    p.wall(22.0, -2.6, gap=3.6)
    p.animal(3.8, 44.0, facing=180.0)
    p.column(-2.8, 40.0, 3)
    p.choice(64.0, "+8", "x2")
    p.pair(74.0)
    p.end(82.0)


@pattern(25, "Hard: a long narrow avenue of big trees that trims a wide crowd")
def hard_avenue(p):
    p.wall(12.0, 2.4, gap=4.0)
    p.avenue(20.0, 6, 7.0, size=1.4, gap=3.2)
    p.column(0.0, 23.5, 5, step=7.0)
    p.wall(64.0, 2.2, gap=3.8)
    p.choice(76.0, "-10", "x2")
    p.end(86.0)


# ---------------------------------------------------------------------------------------------------
# Stretches 26-28: hardest


@pattern(26, "Hardest: a gauntlet of walls, an animal, and a needle")
def hardest_gauntlet(p):
    # A crowd of one that opens a course on this stretch meets its first wall with two skiers beside it.
    p.column(0.0, 5.0, 2)
    p.wall(17.0, 2.2)
    p.wall(28.0, -2.2)
    p.rescue(-2.2, 32.0)
    p.animal(3.8, 42.0, facing=180.0)
    p.wall(56.0, -1.6)
    p.wall(67.0, 2.0)
    p.needle(80.0, "-6", "x3")
    p.end(90.0)


@pattern(27, "Hardest: three animals taking turns on the banks")
def hardest_pack(p):
    p.column(0.0, 4.0, 2)
    p.wall(16.0, 2.0, gap=3.8)
    p.animal(3.8, 26.0, facing=180.0)
    p.rescue(-3.0, 26.0)
    p.wall(36.0, -2.0, gap=4.0)
    p.animal(-3.8, 46.0)
    p.rescue(3.0, 46.0)
    p.pair(58.0)
    p.animal(3.8, 70.0, facing=180.0)
    p.rescue(-3.0, 70.0)
    p.choice(82.0, "x2", "-10")
    p.end(90.0)


@pattern(28, "Hardest: jump a minus, thread two walls, dodge an animal, then a needle")
def hardest_everything(p):
    p.rescue(0.0, 4.0)
    p.ramp(0.0, 10.0)
    p.gate(0.0, 22.0, "-8")
    p.wall(36.0, 2.4)
    p.animal(-3.8, 52.0)
    p.wall(62.0, 2.0)
    p.needle(76.0, "-8", "x2")
    p.end(88.0)

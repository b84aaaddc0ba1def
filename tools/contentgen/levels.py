#!/usr/bin/env python3
"""Writes the draw-path levels content/resources/Prefabs/Levels/pvp/LevelN.json.

Run by hand after changing a level: python3 tools/contentgen/levels.py
Coordinates are world units (the camera shows x -5.4..5.4, y -9.6..9.6; the in-game screen's
bars cover y above 7.4 and below -7.3). Each level's "teachLines" is a winning solution; the
generator checks that the solution keeps clear of obstacles and that walks never meet (the
walks move one path point a step in lockstep, points sampled every 0.3 units as a finger draws).
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawpath import CHARACTER_SCALE  # noqa: E402
from layout import node  # noqa: E402
import walk_time  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "Prefabs",
                   "Levels", "pvp")
SAMPLE = 0.3
SKIN = {"man": "skin1", "woman": "skin2"}
BODY_HALF = (0.45, 1.25)  # the walking body collider at scale 0.5, half sizes, centred 1.3 up


def n(name, components=(), children=(), pos=None, tag=None, scale=None, active=True):
    """A level node; `pos` is a world point (x, y) on the z = 0 plane."""
    return node(name, components, children, active,
                None if pos is None else [pos[0], pos[1], 0], tag, scale)


def box(size, offset=(0, 0), trigger=False, enabled=True):
    c = {"type": "BoxCollider2D", "size": list(size), "offset": list(offset)}
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


def sprite(name, order):
    return {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}


def character(index, sex, pos):
    s = CHARACTER_SCALE
    return n("chara_%d_%s" % (index, sex), [
        {"type": "Body2D", "bodyType": "Dynamic", "gravityScale": 0, "constraints": "FreezeAll"},
        box((4, 6), (0.24, 2.08)),
        {"type": "SkeletonAnimation", "skeleton": SKIN[sex], "animation": "daiji", "loop": True},
        {"type": "Character"},
    ], [n("bodyCollider", [box((1.8, 5.0), (0, 2.6), enabled=False)], tag="DrawStartPoint")],
        pos=(pos[0] / s, pos[1] / s), tag="DrawStartPoint")


TOILET_TAG = {"man": "ManToilet", "woman": "WomanToilet", "common": "CommonToilet"}


def toilet(kind, pos, bowl=False):
    """A booth (0.5 scale, 1.7 x 2.8 units) or a toilet bowl (about 1.4 x 1.7 units)."""
    if bowl:
        return n("%sToilet_2" % kind, [sprite("toilet1", -10), box((1.3, 1.6), (0, 0.85))],
                 [n("mark", [sprite("bowlMark_" + kind, -9)], pos=(0, 1.9))],
                 pos=pos, tag=TOILET_TAG[kind])
    return n("%sToilet_1" % kind, [sprite(kind + "Toilet", -10), box((3.4, 5.6), (0, 2.86))],
             pos=pos, tag=TOILET_TAG[kind], scale=0.5)


def toilet_box(kind, pos, bowl):
    if bowl:
        return (pos[0], pos[1] + 0.85, 0.65, 0.8)
    return (pos[0], pos[1] + 1.43, 0.85, 1.4)


def mark_box(pos):
    """The mark over a toilet bowl that says whose it is (its sprite stands on its point)."""
    return (pos[0], pos[1] + 2.25, 0.29, 0.35)


def wall(name, pos, length, vertical=False):
    """A wall of `length` units, 0.6 thick."""
    sx = length / 4.12
    if vertical:
        return n(name, [sprite("wall_v", -8), box((0.6, 4.0))], pos=pos, tag="zhangAi",
                 scale=[1, sx, 1]), (pos[0], pos[1], 0.3, length * 4.0 / 4.12 / 2)
    return n(name, [sprite("wall_h", -8), box((4.0, 0.6))], pos=pos, tag="zhangAi",
             scale=[sx, 1, 1]), (pos[0], pos[1], length * 4.0 / 4.12 / 2, 0.3)


def line(points):
    return n("line", [{"type": "LineRenderer", "width": 0.12, "sortingOrder": -4,
                       "color": [0.2, 0.9, 0.3, 0.8],
                       "positions": [[x, y, 0] for x, y in points]}])


def sample(points):
    """What a finger drawing the polyline leaves: the first point, then every 0.3 units."""
    out = [points[0]]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        d = math.hypot(bx - ax, by - ay)
        steps = max(1, math.ceil(d / SAMPLE))
        for i in range(1, steps + 1):
            out.append((ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps))
    return out


def body_rect(p):
    return (p[0], p[1] + 1.3, BODY_HALF[0], BODY_HALF[1])


def overlap(a, b, margin=0.05):
    return abs(a[0] - b[0]) < a[2] + b[2] + margin and abs(a[1] - b[1]) < a[3] + b[3] + margin


class Level:
    def __init__(self, number, design=None):
        self.number = number
        self.design = design or number
        self.chars, self.toilets, self.obstacles, self.doors, self.extra = [], [], [], [], []
        self.switches, self.areas, self.solution = [], [], []
        self.blocks = []  # (rect, name) of static obstacles the solution must avoid
        self.slack = 0  # steps either way two walks are compared at (their pace jitters)
        self.extra_parts = []  # rects of doors and monsters, kept clear of later walls
        self.doors_at = []  # rects of the doors
        self.monster_ways = []  # what the monsters sweep on screen walking off: walls keep off

    def char(self, sex, pos):
        self.chars.append((sex, pos))

    def toilet(self, kind, pos, bowl=False):
        self.toilets.append(toilet(kind, pos, bowl))

    def wall(self, pos, length, vertical=False):
        node, rect = wall("wall_%d" % (len(self.obstacles) + 1), pos, length, vertical)
        self.obstacles.append(node)
        self.blocks.append((rect, node["name"]))

    def door(self, number, pos):
        self.doors.append(n("door_%d" % number, [sprite("door", -8), box((0.8, 4.0))], pos=pos,
                            tag="zhangAi", scale=[1, 0.75, 1]))

    def switch(self, number, pos):
        self.switches.append(n("switch_%d" % number, [sprite("switch", -9),
                                                       box((1.5, 0.8), (0, 0.4), trigger=True)],
                               pos=pos, tag="switch"))

    def monster(self, name, art, pos, area_pos):
        self.obstacles.append(n(name, [sprite(art, -7), box((2.4, 2.1))], pos=pos, tag="zhangAi",
                                scale=0.8))
        self.areas.append(n(name, [sprite("enemyArea", -9), box((2.6, 1.6), trigger=True)],
                            pos=area_pos, tag="EnemyAreaCollider"))

    def solve(self, *paths):
        self.solution = [sample(p) for p in paths]

    def check(self):
        problems = []
        for i, path in enumerate(self.solution):
            for p in path:
                for rect, name in self.blocks:
                    if overlap(body_rect(p), rect):
                        problems.append("path %d meets %s at %s" % (i + 1, name, p))
                        break
        longest = max(len(p) for p in self.solution)
        for j in range(longest):
            for a in range(len(self.solution)):
                for b in range(a + 1, len(self.solution)):
                    pa = self.solution[a][min(j, len(self.solution[a]) - 1)]
                    for k in range(max(0, j - self.slack), j + self.slack + 1):
                        pb = self.solution[b][min(k, len(self.solution[b]) - 1)]
                        if overlap(body_rect(pa), body_rect(pb), 0.15):
                            problems.append("paths %d and %d meet at step %d" % (a + 1, b + 1, j))
                            break
        return problems

    def build(self):
        s = CHARACTER_SCALE
        players = n("players", [], [character(i + 1, sex, pos)
                                    for i, (sex, pos) in enumerate(self.chars)], scale=s)
        zhang = self.obstacles + ([n("Doors", [], self.doors)] if self.doors else [])
        children = [
            n("originLev", [], [n(str(self.design))]),
            n("toilets", [], self.toilets),
            n("zhangAis", [], zhang),
        ]
        if self.switches:
            children.append(n("switches", [], self.switches))
        if self.areas:
            children.append(n("enemyAreas", [], self.areas))
        children += [players, n("teachLines", [], [line(p) for p in self.solution_corners])]
        return n("Level%d" % self.number, [], children)


def levels():
    out = []

    lv = Level(1)  # one man, one booth: the hand shows where to start
    lv.char("man", (-2.5, -3.5))
    lv.toilet("man", (2.5, 2.0))
    lv.corners = [[(-2.5, -3.5), (2.5, 2.8)]]
    out.append(lv)

    # a man and a woman, a wall between them; the booths low enough that the woman's keeps
    # clear of the ad icon in the top right corner
    lv = Level(2)
    lv.char("man", (-3, -4))
    lv.char("woman", (3, -4))
    lv.toilet("man", (-3, 2.3))
    lv.toilet("woman", (3, 2.3))
    lv.wall((0, -0.5), 6, vertical=True)
    lv.corners = [[(-3, -4), (-3, 3.1)], [(3, -4), (3, 3.1)]]
    out.append(lv)

    lv = Level(3)  # the way straight up is walled off
    lv.char("woman", (0, -5))
    lv.toilet("woman", (0, 3))
    lv.wall((0, -0.5), 6)
    lv.corners = [[(0, -5), (4.3, -5), (4.3, 1.5), (0, 3.8)]]
    out.append(lv)

    lv = Level(9)  # a corridor each, one turning twice
    lv.char("man", (-3.8, -5.5))
    lv.char("woman", (3.8, -5.5))
    lv.toilet("woman", (3.8, 2.1))  # low enough to keep clear of the ad icon
    lv.toilet("man", (-0.6, 3.0))  # low enough that his climb over the wall keeps under the plate
    lv.wall((-2.2, -1.0), 6, vertical=True)
    lv.wall((2.2, -1.0), 6, vertical=True)
    lv.wall((0.0, -3.0), 2.4)
    lv.corners = [[(-3.8, -5.5), (-3.8, 3.9), (-2.2, 4.6), (-0.6, 3.8)],
                  [(3.8, -5.5), (3.8, 2.9)]]
    out.append(lv)

    scores = {1: 2, 2: 4, 3: 5, 9: 10}  # the levels drawn by hand
    out += generated_levels(4, 8, scores)
    out += generated_levels(10, 85, scores)
    out.sort(key=lambda lv: lv.number)
    return out


# Levels 11 and on are built from lanes: each character has a lane of its own, walled off from
# the others, with one or two shelves across it. A shelf leaves a gap at one side, the next
# shelf at the other, so a walk zig-zags: along the floor to the first gap, up, along to the
# next gap, up, and along to the toilet at the far side. Straight lines, and lines with one
# bend, run into a shelf or a lane wall; walks in different lanes never meet, so the hint wins
# whatever pace each line is drawn at. What makes a design harder comes on top: a door across
# the middle row with its switch in the gap below it, monsters beside the way that walk off as
# the walk passes their area, cars and bees on a road or a band of their own that the straight
# line to a tempting toilet crosses, and short walls in the way of the straight lines.

SCREEN_X = 5.4   # the camera shows x -5.4..5.4
ROW0 = -5.9      # the floor row: characters stand here
ROW_STEP = 3.6   # one row above the next: the walking body (2.55 tall) and a shelf
SHELF_ABOVE = 3.1  # a shelf's centre above the row below it
MONSTER_HALF = (0.96, 0.84)
CAR_HALF = (1.05, 0.5)  # a car is 2.1 x 1.0 units, turned for the roads up and down
BEE_HALF = 0.6
# The ad widgets: the floating icon at the top right and the banner along the bottom.
AD_ICON = (4.4, 6.1, 1.0, 1.0)
AD_BANNER_TOP = -7.6
# The rows the cars of a band drive along, one above the other, clear over the walks' upper
# rows; a tempting toilet bowl sits above the last, as high as its mark keeps under the top bar.
BAND_Y0, BAND_STEP = 2.5, 1.3
TOP_BAR = 7.3  # the in-game top bar and its level plate cover the screen above this

MONSTERS = {  # design number: [(name, target)] as the moves table has them
    8: [("monster", (0.3, 10.67))], 11: [("blue", (0.66, 4.02)), ("red", (-0.76, -1.43))],
    16: [("monster", (-0.25, 12.03))], 17: [("monster", (-5.5, -12.3))],
    31: [("blue", (1.9, -0.7)), ("red", (-0.3, -0.9))], 32: [("red", (-5.18, 2.81))],
    33: [("blue", (-0.48, 4.48))], 34: [("blue", (0.5, 2.8)), ("green", (-1, 7.1))],
    51: [("red", (0.73, 2.02))], 52: [("monster", (-0.54, -1.62))],
    55: [("red1", (-5.29, 3.77)), ("red2", (4.84, -5.5))],
    56: [("blue1", (0.6, 4.5)), ("blue2", (-8.3, -2.8))],
    58: [("blue1", (-2.2, -16.5)), ("blue2", (0.7, 0.2))], 59: [("monster", (9.4, -3.6))],
    63: [("monster", (-11.1, -1))], 67: [("monster", (0.8, 5.9))],
    72: [("monster", (2.4, -0.5))], 76: [("red1", (0.4, 8.2)), ("red2", (0.11, -13.24))],
    79: [("blue1", (-10, -15.4)), ("blue2", (11.2, -17.7))],
}
MONSTER_SECONDS = {16: 9, 32: 6, 33: 6, 58: 6, 79: 10}  # seconds of the walk off; 8 elsewhere
# designs whose monsters stand in the way and walk off before the walker comes by
BLOCKERS = {16, 32, 33, 34, 51, 52, 55, 56, 58, 63, 67, 72, 76}
# designs whose monsters' targets lie where the walks go late, so that no monster can stand in a
# way and leave it in time: where none can, they stand beside a walk and cross it behind the
# walker
BEHIND = {51, 52, 55, 56, 58, 72}
# designs whose monsters' targets leave two lanes no room (the lane wall would stand where a
# monster ends its walk off, or so far aside that a lane is too narrow): three lanes instead
THREE_LANES = {56}
# designs whose monsters leave the screen straight up or down: no lane wall stands in the
# column they walk off by, and where the random draws find no place in a walk's way a scan
# looks for one (place_in_way), as it does for the BEHIND designs before they settle for a
# place beside a walk
CLEAR_COLUMNS = {76}
MONSTER_WATCH = 5.0  # seconds after a monster sets off in which a walk may still go on
# design number: [(node, art, axis, target)]: cars drive from where they stand to the target
# again and again (the moves table keeps the other axis)
CARS = {
    26: [("car", "car", "y", 4.0)], 29: [("car", "car", "y", -81.6)],
    36: [("car", "car", "y", -30.0)], 40: [("car", "car", "x", -33.0)],
    44: [("car", "car", "x", 23.5), ("car2", "car2", "x", -23.1)],
}
BEE70 = [("miFeng1", (-2.1, 1), (-10.8, 9.7)), ("miFeng2", (2.4, 1.1), (11.2, 9.9)),
         ("miFeng3", (0.1, -4.2), (0.1, -12.1))]
DOOR_DESIGNS = {6, 10, 14, 15, 18, 21, 23, 24, 27, 29, 30, 35, 38}
# The early levels from the lanes, each bringing one thing in: toilet bowls (4), a common toilet
# (5), a door (6), three characters (7), a monster (8), a door for one of two (10). The drawing
# tests play the layouts of 5 and 7.
EARLY = {
    4: {"lanes": 2, "shelves": [1, 1], "kind": [None, None], "bowl": True},
    5: {"lanes": 2, "shelves": [1, 1], "sexes": ["man", "woman"], "kind": ["common", "woman"]},
    6: {"lanes": 1, "shelves": [2], "kind": [None]},
    7: {"lanes": 3, "shelves": [1, 1, 1], "sexes": ["man", "woman", "man"],
        "kind": ["common", "woman", "man"], "up": [1]},
    8: {"lanes": 1, "shelves": [1], "kind": [None]},
    10: {"lanes": 2, "shelves": [2, 1], "kind": [None, None], "bowl": True},
}


def rect_of(center, half):
    return (center[0], center[1], half[0], half[1])


def gap(a, b):
    """The distance between two rects' edges (0 when they touch or overlap)."""
    dx = max(0.0, abs(a[0] - b[0]) - a[2] - b[2])
    dy = max(0.0, abs(a[1] - b[1]) - a[3] - b[3])
    return math.hypot(dx, dy)


def segment_sweep(a, b, half, name):
    """The rects an obstacle of half sizes `half` covers moving from a to b, on screen only."""
    out = []
    steps = max(1, int(math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / 0.25)))
    for i in range(steps + 1):
        x = a[0] + (b[0] - a[0]) * i / steps
        y = a[1] + (b[1] - a[1]) * i / steps
        if abs(x) < 7.5 and abs(y) < 10.5:
            out.append((rect_of((x, y), half), name))
    return out


# The play area between the top bar and the bottom one: what a player sees of the level.
PLAY_AREA = (0.0, 0.0, SCREEN_X, 7.3)


# Designs whose monsters still walk off through a wall: their layouts wait for a redesign that
# finds them a clear way (their table targets lie where the lanes' walks or walls are).
OVER_WALLS = {11, 31, 52, 55, 72, 79}


def walk_off_way(start, target):
    """What a monster sweeps walking off from start to target while a player can see it."""
    return [r for r, _ in segment_sweep(start, target, MONSTER_HALF, "") if overlap(r, PLAY_AREA, 0)]


def walk_off_clear(lv, start, target):
    """Whether a monster walking off from start to target keeps off every wall and door while
    on screen: a player never sees it walk through one."""
    if lv.design in OVER_WALLS:
        return True
    solid = [r for r, name in lv.blocks if name.startswith("wall")] + lv.doors_at
    return not any(overlap(s, w, 0.05) for s in walk_off_way(start, target) for w in solid)


def monster_stands(lv, start, target, body, on_screen, others, placed, clear):
    """Whether a monster's body at `start` may stand there: on screen, 0.1 off `others`, off
    the blocks, 0.3 from the monsters already `placed`, `clear(body)` of the walks, and its walk
    off to `target` clear of walls and doors."""
    if not on_screen(body) or any(gap(body, b) < 0.1 for b in others):
        return False
    if any(gap(body, r) < 0.05 for r, _ in lv.blocks):
        return False
    if any(gap(body, m[0]) < 0.3 for m in placed) or not clear(body):
        return False
    return walk_off_clear(lv, start, target)


def monster_art(name):
    for colour in ("red", "blue", "green"):
        if colour in name:
            return "monster_" + colour
    return "monster_red"


def suits(sex, kind):
    return kind == "common" or kind == sex


def lane_count(number):
    if number < 4:
        return 1
    if number < 14:
        return 1
    if number < 41:
        return 2
    return 3


def shelves_of(number, k, rng):
    """Shelves per lane: more of the lanes get two as the levels go on."""
    if k == 1:
        return [2]
    if k == 2:
        if number < 21:
            return [1, 1]
        twos = 1 if number < 31 else 2
    else:
        twos = (number - 41) // 10  # 0 in 41-50 up to 4 in 81-85
    twos = min(k, twos - (1 if number % 10 == 0 and twos > 0 else 0))
    out = [2] * twos + [1] * (k - twos)
    rng.shuffle(out)
    return out


def straight_touch(lv, chars, toilets):
    """Obstacles a walk straight from each character to each suitable toilet would touch."""
    touched = set()
    for sex, (cx, cy) in chars:
        for kind, (tx, ty), bowl in toilets:
            if not suits(sex, kind):
                continue
            end = (tx, ty + (0.85 if bowl else 1.43))
            for p in sample([(cx, cy), end]):
                for i, (rect, _) in enumerate(lv.blocks):
                    if overlap(body_rect(p), rect, 0):
                        touched.add(i)
    return len(touched)


def lane_plan(number, rng, upgrade=0, floor=0, cap=99):
    """One try at a level: None when the try breaks a rule (or, for the monster levels, falls
    short of the difficulty `floor`; `cap` is the most it may reach)."""
    design = number
    lv = Level(number, design)
    cars = CARS.get(design, [])
    vertical_road = any(axis == "y" for _, _, axis, _ in cars) or design == 60
    band = [c for c in cars if c[2] == "x"]
    k = lane_count(number)
    if number in DOOR_DESIGNS or design in BLOCKERS:
        k = min(k, 2)
    if design in THREE_LANES:
        k = 3
    teach = EARLY.get(number, {})
    k = teach.get("lanes", k)
    if number % 10 == 0 and k > 1 and number > 40:
        k -= 1  # a breather
    shelves = shelves_of(number, k, rng)
    if band:
        shelves = [1] * k  # the band above stays clear of every walk
    shelves = teach.get("shelves", shelves)
    if design in BLOCKERS and k == 2:
        shelves = [1, 1]  # room for the monster to walk off; more as the floor asks
        if floor > 2 * 2 + 2 * 5 + 2 * len(MONSTERS[design]) + 2:
            k, shelves = 3, [1, 1, 1]  # two lanes cannot be as hard as the level ten before
        elif upgrade >= 3 and design in BEHIND:
            k, shelves = 3, [1, 1, 1]  # no place found in two lanes: try three
            upgrade -= 3
    elif (k == 2 and upgrade >= 3 and not cars and design != 60 and not MONSTERS.get(design)
          and number not in DOOR_DESIGNS and number not in EARLY):
        k = 3  # two lanes cannot be as hard as the level ten before: a third
        shelves = [1, 1, 1]
        upgrade -= 3
    for _ in range(upgrade):  # more shelves where the level ten before was harder
        if 1 in shelves and design in BEHIND:  # in any lane: the monster's place decides
            shelves[rng.choice([i for i, c in enumerate(shelves) if c == 1])] = 2
        elif 1 in shelves:
            shelves[shelves.index(1)] = 2
    if number in DOOR_DESIGNS and 2 not in shelves:
        shelves[rng.randrange(k)] = 2
    left, right = -SCREEN_X - 0.2, SCREEN_X + 0.2
    road = None
    if vertical_road:
        side = rng.choice([-1, 1])
        road = side * 4.3
        if side > 0:
            right = 3.1
        else:
            left = -3.1
    width = (right - left) / k
    bounds = [left + i * width for i in range(k + 1)]
    if k == 2:
        bounds[1] += round(rng.uniform(-0.7, 0.7), 2)
    elif k == 3:
        bounds[1] += round(rng.uniform(-0.3, 0.3), 2)
        bounds[2] += round(rng.uniform(-0.3, 0.3), 2)
    # no lane wall where a monster ends its walk on screen: a lane wall moves aside
    ends = [rect_of(t, MONSTER_HALF) for _, t in MONSTERS.get(design, [])
            if design not in OVER_WALLS]
    ends = [e for e in ends if overlap(e, PLAY_AREA, 0)]
    if design in CLEAR_COLUMNS:
        ends += [(t[0], 0.0, MONSTER_HALF[0], TOP_BAR) for _, t in MONSTERS[design]]
    aside_lanes = set()
    for j in range(1, k):
        def meets(x):
            return any(overlap((x, -1.0, 0.3, 6.2), e, 0.1) for e in ends)
        if meets(bounds[j]):
            aside = [round(bounds[j] + d / 10, 2) for d in range(-25, 26)]
            aside = [x for x in aside if not meets(x) and x - bounds[j - 1] > 3.4 and
                     bounds[j + 1] - x > 3.4]
            if not aside:
                return None
            bounds[j] = rng.choice(aside)
            aside_lanes |= {j - 1, j}
    sexes = [rng.choice(["man", "woman"]) for _ in range(k)]
    sexes = teach.get("sexes", sexes)
    chars, toilets, corners, lanes = [], [], [], []
    for i in range(k):
        a = bounds[i] + (0.3 if i > 0 or (road is not None and road < 0) else 0.2)
        b = bounds[i + 1] - (0.3 if i < k - 1 or (road is not None and road > 0) else 0.2)
        a_in, b_in = max(a, -SCREEN_X), min(b, SCREEN_X)
        dy = round(rng.uniform(0, 0.5), 2)
        rows = [ROW0 + dy + j * ROW_STEP for j in range(shelves[i] + 1)]
        g = round(rng.uniform(1.5, 1.65) if k == 3 else rng.uniform(1.6, 1.9), 2)
        if design in BLOCKERS and k < 3:
            g = round(rng.uniform(2.1, 2.3), 2)  # room for a monster in the gap
        side = rng.choice(["L", "R"])
        pts = None
        gaps = []
        for j in range(shelves[i]):
            s = side if j % 2 == 0 else ("R" if side == "L" else "L")
            if s == "R":
                gaps.append((b_in - g, b_in))
                shelf = (a - 0.3, b_in - g)
            else:
                gaps.append((a_in, a_in + g))
                shelf = (a_in + g, b + 0.3)
            length = (shelf[1] - shelf[0]) / (4.0 / 4.12)
            lv.wall(((shelf[0] + shelf[1]) / 2, rows[j] + SHELF_ABOVE), length)
        def right_side(gp):
            # (a lane moved aside may be narrow: there the gap's middle tells its side)
            return (gp[0] + gp[1]) / 2 if i in aside_lanes else gp[0]
        first = gaps[0]
        inset = round(rng.uniform(0.7, 0.8) if k == 3 else rng.uniform(0.7, 1.1), 2)
        cx = a_in + inset if right_side(first) > (a_in + b_in) / 2 else b_in - inset
        last = gaps[-1]
        tx = a_in + 0.95 if right_side(last) > (a_in + b_in) / 2 else b_in - 0.95
        cy = rows[0]
        pts = [(cx, cy)]
        for j, (g0, g1) in enumerate(gaps):
            gx = (g0 + g1) / 2
            pts += [(gx, rows[j]), (gx, rows[j + 1])]
        ty = rows[-1]
        kind = "common" if rng.random() < 0.25 else sexes[i]
        bowl = kind != "common" and number > 14 and rng.random() < 0.35
        if "kind" in teach:
            kind = teach["kind"][i] or sexes[i]
            bowl = teach.get("bowl", False) and kind != "common"
        if i in teach.get("up", ()):  # the toilet right over the gap: one turn, then up
            tx = pts[-1][0]
            pts[-1] = (tx, ty + (0.85 if bowl else 0.8))
        else:
            pts += [(tx, ty), (tx, ty + (0.85 if bowl else 0.8))]
            if abs(tx - pts[-3][0]) < 1.0:
                return None
        if abs(pts[1][0] - cx) < 1.0:
            return None
        chars.append((sexes[i], (cx, cy)))
        toilets.append((kind, (tx, ty), bowl))
        corners.append(pts)
        lanes.append((a_in, b_in, rows, gaps))
    # walls between the lanes, and beside the road
    for x in bounds[1:-1]:
        lv.wall((x, -1.0), 12.6, vertical=True)
    if road is not None:
        lv.wall((3.1 if road > 0 else -3.1, -1.0), 12.6, vertical=True)
    for sex, pos in chars:
        lv.char(sex, pos)
    for kind, pos, bowl in toilets:
        lv.toilet(kind, pos, bowl)
    lv.corners = corners
    lv.solve(*corners)
    if lv.check():
        return None
    hazards = len(MONSTERS.get(design, [])) + len(cars) + (design == 60)
    kinds = (number in DOOR_DESIGNS) + bool(MONSTERS.get(design)) + bool(cars) + (design == 60)
    score = 2 * k + sum(len(c) - 2 for c in corners) + 2 * hazards + 2 * kinds
    if design in BLOCKERS and score < floor:
        return None
    rest = [body_rect(p) for _, p in chars]
    boxes = [toilet_box(kind, pos, bowl) for kind, pos, bowl in toilets]
    decoys = []

    def on_screen(rect):
        return (abs(rect[0]) + rect[2] < SCREEN_X - 0.1 and rect[1] - rect[3] > -7.2 and
                rect[1] + rect[3] < TOP_BAR and gap(rect, AD_ICON) > 0.1)

    def clear_of_paths(rect, margin, paths=None):
        for i, path in enumerate(lv.solution):
            if paths is not None and i not in paths:
                continue
            for p in path:
                if gap(body_rect(p), rect) < margin:
                    return False
        return True

    # a door across the middle row of a two-shelf lane, its switch in the gap below
    if number in DOOR_DESIGNS:
        opts = [i for i in range(k) if len(lanes[i][2]) == 3 and lanes[i][1] - lanes[i][0] > 4.0]
        if not opts:
            return None
        i = rng.choice(opts)
        a_in, b_in, rows, gaps = lanes[i]
        g1 = (gaps[0][0] + gaps[0][1]) / 2
        g2 = (gaps[1][0] + gaps[1][1]) / 2
        dx = round((g1 + g2) / 2 + rng.uniform(-0.4, 0.4), 2)
        door = (dx, rows[1] + 1.45, 0.4, 1.5)
        if min(abs(dx - g1), abs(dx - g2)) < 1.2:
            return None
        sy = rows[0] + SHELF_ABOVE - 0.4
        switch = (g1, sy + 0.4, 0.75, 0.4)
        if any(gap(switch, r) < 0.2 for r in rest):
            return None
        lv.door(1, (dx, rows[1] + 1.45))
        lv.switch(1, (g1, sy))
        lv.extra_parts.append(door)
        lv.doors_at.append(door)
    # monsters stand beside the walk, just past where it has gone by when it reaches their
    # area; they walk off the way the moves table sends them, away from what is still to come
    # (where the table sends them across what is still to come, they stand in the way instead)
    if design in BLOCKERS:
        # a monster that crosses the hint's walks makes the level harder by 2
        needed = math.ceil((floor - (score - 2 * len(MONSTERS[design]))) / 2)
        most = (cap - (score - 2 * len(MONSTERS[design]))) // 2
        missing = place_blockers(lv, rng, design, k, rest, boxes, on_screen, clear_of_paths,
                                 needed, most)
        if missing is None:
            return None
        score -= 2 * missing
    for name, target in MONSTERS.get(design, []) if design not in BLOCKERS else []:
        placed = False
        for _ in range(400):
            i = rng.randrange(k)
            path = lv.solution[i]
            a_idx = rng.randrange(len(path) * 2 // 3, len(path) - 3)
            area_c = (path[a_idx][0], path[a_idx][1] + 0.9)
            area = (area_c[0], area_c[1], 1.3, 0.8)
            hit = [j for j, p in enumerate(path) if overlap(body_rect(p), area, 0)]
            if not hit or any(gap(area, r) < 0.1 for r in rest + boxes):
                continue
            if not clear_of_paths(area, 0.05, [x for x in range(k) if x != i]):
                continue
            entry = hit[0]
            behind, ahead = path[:max(0, entry - 3)], path[max(0, entry - 3):]
            if not behind:
                continue
            bx, by, bw, bh = body_rect(rng.choice(behind))
            dx, dy = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
            start = (round(bx + dx * (bw + MONSTER_HALF[0] + 0.15) + dy * rng.uniform(-0.5, 0.5), 2),
                     round(by + dy * (bh + MONSTER_HALF[1] + 0.15) + dx * rng.uniform(-0.8, 0.8), 2))
            body = rect_of(start, MONSTER_HALF)
            if not any(gap(body, body_rect(p)) < 0.25 for p in behind):
                continue
            if not monster_stands(lv, start, target, body, on_screen, boxes + rest, [],
                                  lambda b: clear_of_paths(b, 0.06)):
                continue
            # what it sweeps while any walk may still go on (walks end within a few seconds)
            seconds = MONSTER_SECONDS.get(design, 8)
            far = math.hypot(target[0] - start[0], target[1] - start[1])
            t = min(1.0, MONSTER_WATCH * far / seconds / max(far, 1e-3))
            end = (start[0] + (target[0] - start[0]) * t, start[1] + (target[1] - start[1]) * t)
            sweep = segment_sweep(start, end, MONSTER_HALF, name)[1:]
            if any(gap(s, body_rect(p)) < 0.1 for s, _ in sweep for p in ahead):
                continue
            if not all(clear_of_paths(s, 0.3, [x for x in range(k) if x != i]) for s, _ in sweep):
                continue
            lv.monster(name, monster_art(name), start, area_c)
            lv.extra_parts.append(body)
            if design not in OVER_WALLS:
                lv.monster_ways += walk_off_way(start, target)
            placed = True
            break
        if not placed:
            return None
    # cars and bees keep to a road or a band of their own; a common toilet on the far side
    # of it tempts a straight line across
    hazard_rows = []
    hazard_ways = []  # what the cars and bees sweep: short walls keep off it
    if road is not None:
        hazard_rows.append(("road", road))
    for idx, (node_name, art, axis, target) in enumerate(band):
        hazard_rows.append(("band", BAND_Y0 + BAND_STEP * idx))
    if hazard_rows:
        if road is not None:
            decoy_pos = (road, round(rng.uniform(0.5, 2.5), 2))
            decoy_bowl = False
        else:
            highest = TOP_BAR - mark_box((0, 0))[1] - mark_box((0, 0))[3] - 0.05
            decoy_pos = (round(rng.uniform(-3.5, 3.0), 2),
                         round(min(BAND_Y0 + BAND_STEP * (len(band) - 1) + 1.6, highest), 2))
            decoy_bowl = True
        kind = "common" if not decoy_bowl else sexes[0]
        if decoy_bowl:
            dbox = toilet_box(kind, decoy_pos, True)
        else:
            dbox = toilet_box(kind, decoy_pos, False)
        if not on_screen(dbox) or not clear_of_paths(dbox, 0.3):
            return None
        if decoy_bowl and not on_screen(mark_box(decoy_pos)):
            return None
        if decoy_bowl and any(gap(dbox, r) < 0.1 for r, _ in lv.blocks):
            return None  # a bowl over the bands is not drawn over a wall's end
        lv.toilet(kind, decoy_pos, decoy_bowl)
        decoys.append((kind, decoy_pos, decoy_bowl))
        boxes.append(dbox)
        # the straight line of the first character that suits the decoy
        who = [c for c in chars if suits(c[0], kind)]
        if not who:
            return None
        cpos = who[0][1]
        end = (dbox[0], dbox[1])
        line = sample([cpos, end])

        def crossing(test):
            for p in line:
                if test(p):
                    return p
            return None
        if road is not None:
            p = crossing(lambda q: abs(q[0] - road) < 0.3)
            if p is None:
                return None
            start = (road, round(p[1] + 1.3, 2))
            for c in cars:
                if c[2] == "y":
                    car = n(c[0], [sprite(c[1], -7), box((4.2, 2.0))], pos=start, tag="zhangAi",
                            scale=0.5)
                    car["rotation"] = 90
                    lv.obstacles.append(car)
            if design == 60:
                lv.obstacles.append(n("miFeng", [sprite("miFeng", -6), box((1.7, 1.7))],
                                      pos=start, tag="zhangAi", scale=0.6))
            half = (CAR_HALF[1], CAR_HALF[0]) if design != 60 else (BEE_HALF, BEE_HALF)
            sweep = segment_sweep((road, -9.0), (road, 9.0), half, "road")
            hazard_ways += [r for r, _ in sweep]
            if not all(clear_of_paths(s, 0.3) for s, _ in sweep):
                return None
        for idx, (node_name, art, axis, target) in enumerate(band):
            y = BAND_Y0 + BAND_STEP * idx
            p = crossing(lambda q, y=y: abs(q[1] + 1.3 - y) < 0.3)
            if p is None:
                return None
            start = (round(p[0], 2), y)
            lv.obstacles.append(n(node_name, [sprite(art, -7), box((4.2, 2.0))], pos=start,
                                  tag="zhangAi", scale=0.5))
            sweep = segment_sweep((-8, y), (8, y), CAR_HALF, node_name)
            hazard_ways += [r for r, _ in sweep]
            if not all(clear_of_paths(s, 0.3) for s, _ in sweep):
                return None
    # short walls in the way of the straight lines, more as the levels go on
    all_toilets = toilets + decoys
    want = 1 + (number - 11) // 15
    for _ in range(300):
        if want <= 0:
            break
        vertical = rng.random() < 0.5
        length = round(rng.uniform(1.2, 2.6), 1)
        pos = (round(rng.uniform(-4.8, 4.8), 1), round(rng.uniform(-6.0, 4.5), 1))
        _, rect = wall("probe", pos, length, vertical)
        if not on_screen(rect) or not clear_of_paths(rect, 0.3):
            continue
        if any(gap(rect, b) < 0.2 for b in boxes + rest + lv.extra_parts):
            continue
        if any(overlap(rect, w, 0) for w in hazard_ways):
            continue
        if any(overlap(rect, w, 0.05) for w in lv.monster_ways):
            continue
        if any(overlap(rect, b, 0.05) for b, _ in lv.blocks):
            continue
        before = straight_touch(lv, chars, all_toilets)
        lv.wall(pos, length, vertical)
        if straight_touch(lv, chars, all_toilets) == before:
            lv.obstacles.pop()
            lv.blocks.pop()
            continue
        want -= 1
    for b in boxes + rest:
        if not on_screen(b) and b[1] - b[3] < -7.2:
            return None
    if not all(on_screen(mark_box(pos)) for _, pos, bowl in toilets + decoys if bowl):
        return None
    lv.touch = straight_touch(lv, chars, all_toilets)
    lv.score = score
    return lv


def enemy_area(rng, path, a_idx, body, placed, solid, on_screen, clear_of_others):
    """The centre of a monster's enemy area (1.3 x 0.8 half sizes) a little above and beside
    path point a_idx, on screen, clear of the solid rects, of the other walks, of the placed
    monsters and of the monster's own body, and crossed by this walk; None when not."""
    q = path[a_idx]
    area_c = (round(q[0] + rng.uniform(-1.0, 1.0), 2), round(q[1] + rng.uniform(0.5, 1.2), 2))
    area = (area_c[0], area_c[1], 1.3, 0.8)
    if not area_fits(area, body, placed, solid, on_screen, clear_of_others):
        return None
    if not any(overlap(body_rect(pt), area, 0) for pt in path):
        return None
    return area_c


def area_fits(area, body, placed, solid, on_screen, clear_of_others):
    """Whether an enemy area may lie there: on screen, 0.15 off the solid rects, clear of the
    other walks, 0.05 off the placed monsters' bodies and the monster's own body."""
    if not on_screen(area) or any(gap(area, r) < 0.15 for r in solid):
        return False
    if not clear_of_others(area):
        return False
    return not (any(gap(area, m[0]) < 0.05 for m in placed) or gap(area, body) < 0.05)


def area_over_walk(path, a_idx, body, placed, solid, on_screen, clear_of_others):
    """The enemy area straight over walk point a_idx (the walker steps into it there) when it
    fits (`area_fits`), else None."""
    area = (round(path[a_idx][0], 2), round(path[a_idx][1] + 0.9, 2), 1.3, 0.8)
    return area if area_fits(area, body, placed, solid, on_screen, clear_of_others) else None


def place_blockers(lv, rng, design, k, rest, boxes, on_screen, clear_of_paths, hint_needed,
                   hint_most=99):
    """Monsters that stand in a walk's way, late on it, with their area early on it: the walk
    sets them off as it starts, and they have walked off (the moves table's way) before it
    comes by, at whatever pace each line is drawn. Where none can, a monster of the BEHIND
    designs stands beside a walk (place_behind); of those, all but `hint_needed` may cross a
    walk at another pace than the hint's, and once `hint_most` cross the hint's walks the rest
    cross only walks drawn at another pace. None when no place is found, else how many monsters
    do not cross the hint's walks."""
    seconds = MONSTER_SECONDS.get(design, 8)
    placed = []
    hint_crossers = 0
    monsters = MONSTERS[design]
    for index, (name, target) in enumerate(monsters):
        if hint_crossers >= hint_most:
            # the hint's walks are as hard as the level may be: this one crosses only walks
            # drawn at another pace
            found = None
            if design in BEHIND and design not in OVER_WALLS:
                found = place_behind(lv, rng, k, name, target, seconds, placed, rest, boxes,
                                     on_screen, clear_of_paths, "other")
            if found is None and design in BEHIND and design not in OVER_WALLS:
                found = place_late(lv, k, name, target, seconds, placed, rest, boxes, on_screen,
                                   clear_of_paths)
            if found is None:
                return None
            placed.append(found)
            continue
        found = None
        for _ in range(600):
            i = rng.randrange(k)
            path = lv.solution[i]
            n = len(path)
            if n < 14:
                continue
            a_idx = rng.randrange(1, n - 6)
            b_idx = rng.randrange(1, n - 1)
            p = path[b_idx]
            # in a gap the walk goes up, in the way, beside it, or anywhere its walk off
            # crosses a walk
            pick = rng.random()
            ups = [j for j in range(1, n - 1) if abs(path[j][0] - path[j - 1][0]) < 1e-6 and
                   abs(path[j][0] - path[j + 1][0]) < 1e-6]
            if pick < 0.4 and ups:
                p = path[rng.choice(ups)]
                start = (round(p[0] + rng.uniform(-0.1, 0.1), 2),
                         round(p[1] + 1.3 + rng.uniform(-0.8, 0.8), 2))
            elif pick < 0.7:
                start = (round(p[0] + rng.uniform(-1.6, 1.6), 2),
                         round(p[1] + 1.3 + rng.uniform(-2.3, 2.3), 2))
            else:
                start = (round(rng.uniform(-4.4, 4.4), 2), round(rng.uniform(-6.2, 6.3), 2))
            body = rect_of(start, MONSTER_HALF)
            others_walks = [x for x in range(k) if x != i]
            if not monster_stands(lv, start, target, body, on_screen, boxes + rest, placed,
                                  lambda b: clear_of_paths(b, 0.06, others_walks)):
                continue
            # the area beside the resting character, on the first stretch of the walk
            area_c = enemy_area(rng, path, a_idx, body, placed, rest + boxes, on_screen,
                                lambda r: clear_of_paths(r, 0.05, [x for x in range(k) if x != i]))
            if area_c is None:
                continue
            area = (area_c[0], area_c[1], 1.3, 0.8)
            m = (start, MONSTER_HALF, area, target, seconds)
            # it must come where a walk goes within the few seconds the walks take
            u = walk_time.out_quad(3.5 / seconds)
            reach = (start[0] + (target[0] - start[0]) * u, start[1] + (target[1] - start[1]) * u)
            region = [body_rect(pt) for c in lv.solution for pt in c[::2]]
            if not any(overlap(r, s_, 0) for s_, _ in segment_sweep(start, reach, MONSTER_HALF, "")
                       [1:] for r in region):
                continue
            if not walk_time.spare_at_every_pace(lv.corners, [x[1] for x in placed] + [m]):
                continue
            found = (body, m, name, area_c)
            break
        if found is None and (design in CLEAR_COLUMNS or
                              (design in BEHIND and design not in OVER_WALLS)):
            found = place_in_way(lv, k, name, target, seconds, placed, rest, boxes, on_screen,
                                 clear_of_paths)
        crosses_hint = found is not None
        if found is None and design in BEHIND:
            # the hint's pace, unless the monsters still to come can make up the difficulty
            must = hint_crossers + len(monsters) - index - 1 < hint_needed
            found = place_behind(lv, rng, k, name, target, seconds, placed, rest, boxes,
                                 on_screen, clear_of_paths, "hint")
            if found is None and design not in OVER_WALLS:
                # passing within 0.25 of a walk at the hint's pace: the prover counts that too
                found = place_near(lv, k, name, target, seconds, placed, rest, boxes, on_screen,
                                   clear_of_paths)
            crosses_hint = found is not None
            if found is None and not must and design not in OVER_WALLS:
                found = place_behind(lv, rng, k, name, target, seconds, placed, rest, boxes,
                                     on_screen, clear_of_paths, "some")
        if found is None:
            return None
        hint_crossers += crosses_hint
        placed.append(found)
    for body, m, name, area_c in placed:
        lv.monster(name, monster_art(name), m[0], area_c)
        lv.extra_parts.append(body)
        if design not in OVER_WALLS:
            lv.monster_ways += walk_off_way(m[0], m[3])
    # the level prover counts a monster that comes within 0.3 of the hint's walks, drawn at
    # the hint's pace, as one that crosses them
    near = walk_time.monsters_crossing([walk_time.drawn(c, 0.3) for c in lv.corners],
                                       [x[1] for x in placed], near=0.3)
    return len(monsters) - max(hint_crossers, sum(near or []))


def place_in_way(lv, k, name, target, seconds, placed, rest, boxes, on_screen, clear_of_paths,
                 budget=150):
    """place_blockers' draws as a scan: a monster standing on a grid of places in a walk's way,
    its area on the stretch of that walk before it (the earliest places first), that walks off
    before the walker comes by at every pace. None when no place is found within `budget`
    plays."""
    tried = 0
    for gx in range(-44, 45, 2):
        for gy in range(-62, 64, 2):
            start = (gx / 10, gy / 10)
            body = rect_of(start, MONSTER_HALF)
            for i in range(k):
                path = lv.solution[i]
                others = [x for x in range(k) if x != i]
                if not monster_stands(lv, start, target, body, on_screen, boxes + rest, placed,
                                      lambda b: clear_of_paths(b, 0.06, others)):
                    continue
                meets = [j for j, pt in enumerate(path) if gap(body_rect(pt), body) < 0.3]
                if not meets:
                    continue
                for a_idx in range(1, meets[0]):
                    area = area_over_walk(path, a_idx, body, placed, rest + boxes, on_screen,
                                          lambda a: clear_of_paths(a, 0.05, others))
                    if area is None:
                        continue
                    area_c = area[:2]
                    m = (start, MONSTER_HALF, area, target, seconds)
                    tried += 1
                    if tried > budget:
                        return None
                    if walk_time.spare_at_every_pace(lv.corners, [x[1] for x in placed] + [m]):
                        return (body, m, name, area_c)
                    break  # a later area sets it off later still
    return None


def place_behind(lv, rng, k, name, target, seconds, placed, rest, boxes, on_screen,
                 clear_of_paths, cross, tries=600):
    """A monster whose target lies where the walks go late (the middle of the screen, mostly)
    cannot stand in a way and clear it in time. It stands beside a walk instead, on the far side
    of it from its target, and its area lies further on: it sets off once the walker has gone
    by and walks across the ground just walked, behind the walker (at the paces `cross` says,
    see walk_time.spare_at_every_pace). None when no place is found."""
    for _ in range(tries):
        i = rng.randrange(k)
        path = lv.solution[i]
        n = len(path)
        if n < 14:
            continue
        b_idx = rng.randrange(1, n * 2 // 3)
        px, py, _, _ = body_rect(path[b_idx])
        dx, dy = px - target[0], py - target[1]
        far = math.hypot(dx, dy)
        if far < 1e-3:
            continue
        s = rng.uniform(1.5, 3.0)
        start = (round(px + dx / far * s + rng.uniform(-0.4, 0.4), 2),
                 round(py + dy / far * s + rng.uniform(-0.4, 0.4), 2))
        if rng.random() < 0.5:  # or anywhere off the walks
            start = (round(rng.uniform(-4.4, 4.4), 2), round(rng.uniform(-6.2, 6.3), 2))
        body = rect_of(start, MONSTER_HALF)
        if not monster_stands(lv, start, target, body, on_screen, boxes + rest, placed,
                              lambda b: clear_of_paths(b, 0.06)):
            continue
        a_idx = rng.randrange(b_idx + 1, n - 3)
        area_c = enemy_area(rng, path, a_idx, body, placed, rest + boxes, on_screen,
                            lambda r: clear_of_paths(r, 0.05, [x for x in range(k) if x != i]))
        if area_c is None:
            continue
        area = (area_c[0], area_c[1], 1.3, 0.8)
        m = (start, MONSTER_HALF, area, target, seconds)
        # (one that need not cross at the hint's pace may pass within 0.25 of a walk)
        near = 0.25 if cross in ("some", "other") else 0.0
        if walk_time.spare_at_every_pace(lv.corners, [x[1] for x in placed] + [m], cross, near):
            return (body, m, name, area_c)
    return None


def place_near(lv, k, name, target, seconds, placed, rest, boxes, on_screen, clear_of_paths,
               budget=400):
    """place_behind's last resort, a scan instead of random draws: a monster standing off the
    walks at a grid of places, its area on a walk's first stretches, that comes within 0.25 of
    a walk behind its walker at the hint's pace and touches no walk at any pace. None when no
    place is found within `budget` plays."""
    region = [body_rect(pt) for c in lv.solution for pt in c[::2]]
    tried = 0
    for gx in range(-44, 45, 3):
        for gy in range(-62, 64, 3):
            start = (gx / 10, gy / 10)
            body = rect_of(start, MONSTER_HALF)
            if not monster_stands(lv, start, target, body, on_screen, boxes + rest, placed,
                                  lambda b: clear_of_paths(b, 0.06)):
                continue
            # within the walks' few seconds it gets about 0.6 of the way
            reach = (start[0] + (target[0] - start[0]) * 0.6,
                     start[1] + (target[1] - start[1]) * 0.6)
            sweep = [s_ for s_, _ in segment_sweep(start, reach, MONSTER_HALF, "")]
            if not any(gap(s_, r) < 0.25 for s_ in sweep for r in region):
                continue
            for i in range(k):
                path = lv.solution[i]
                others = [x for x in range(k) if x != i]
                # its area lies on the walk past where the monster comes near it: the walker
                # has gone by when the monster sets off, at whatever pace the line is drawn
                near_at = [j for j, pt in enumerate(path)
                           if any(gap(s_, body_rect(pt)) < 0.25 for s_ in sweep)]
                first = near_at[-1] + 1 if near_at else 1
                for a_idx in range(first, len(path) - 3, 2):
                    area = area_over_walk(path, a_idx, body, placed, rest + boxes, on_screen,
                                          lambda a: clear_of_paths(a, 0.05, others))
                    if area is None:
                        continue
                    area_c = area[:2]
                    if any(gap(area, r) < 0.15 for r, _ in lv.blocks):
                        continue
                    m = (start, MONSTER_HALF, area, target, seconds)
                    monsters = [x[1] for x in placed] + [m]
                    tried += 1
                    if tried > budget:
                        return None
                    here = walk_time.monsters_crossing(
                        [walk_time.drawn(c, 0.3) for c in lv.corners], monsters, near=0.25)
                    if here is None or not here[-1]:
                        continue
                    if walk_time.spare_at_every_pace(lv.corners, monsters, "some", 0.25):
                        return (body, m, name, area_c)
    return None


def place_late(lv, k, name, target, seconds, placed, rest, boxes, on_screen, clear_of_paths,
               budget=80):
    """A monster that crosses none of the hint's walks but a walk drawn at another of the
    prover's paces, found by a scan like place_near's: a walk sets it off so late that at the
    hint's pace the walks end before it comes within 0.45 of one, while at a slower pace they
    last long enough for it to come within 0.25. None when no place is found within `budget`
    plays."""
    paces = []
    for pattern in walk_time.SPEED_PATTERNS[:walk_time.PROVER_PACES]:
        speeds = [pattern[min(i, len(pattern) - 1)] for i in range(k)]
        paces.append(walk_time.walk_frames([walk_time.drawn(c, v)
                                            for c, v in zip(lv.corners, speeds)]))
    region = [body_rect(pt) for c in lv.solution for pt in c]
    # the areas on the walks (a little above and beside a point of one, as enemy_area draws
    # them), and the frame at which each pace's walks enter them
    areas = []
    for i, path in enumerate(lv.solution):
        others = [x for x in range(k) if x != i]
        spots = sorted({(round(path[a_idx][0] + dx / 4, 2), round(path[a_idx][1] + dy, 2))
                        for a_idx in range(1, len(path) - 1, 2)
                        for dx in range(-4, 5) for dy in (0.5, 0.9, 1.2)})
        for area_c in spots:
            area = (area_c[0], area_c[1], 1.3, 0.8)
            if not on_screen(area) or any(gap(area, r) < 0.15 for r in rest + boxes):
                continue
            if not clear_of_paths(area, 0.05, others) or any(gap(area, m[0]) < 0.05
                                                               for m in placed):
                continue
            if any(gap(area, r) < 0.15 for r, _ in lv.blocks):
                continue
            enter = [next((f for f, where in enumerate(frames)
                           if any(overlap(body_rect(q), area, 0) for q in where)), None)
                     for frames in paces]
            if None not in enter:
                areas.append((area_c, area, enter))
    if not areas:
        return None

    def late(u):  # the time at which the out-quad walk off has gone fraction u of its way
        return seconds * (1 - math.sqrt(max(0.0, 1 - u)))
    tried = 0
    for gx in range(-44, 45, 3):
        for gy in range(-62, 64, 3):
            start = (gx / 10, gy / 10)
            body = rect_of(start, MONSTER_HALF)
            if not monster_stands(lv, start, target, body, on_screen, boxes + rest, placed,
                                  lambda b: clear_of_paths(b, 0.06)):
                continue
            far = math.hypot(target[0] - start[0], target[1] - start[1])
            near = {0.25: None, 0.45: None}
            for step in range(int(far / 0.1) + 1):
                u = step * 0.1 / far
                at = (start[0] + (target[0] - start[0]) * u, start[1] + (target[1] - start[1]) * u)
                if abs(at[0]) > 7.5 or abs(at[1]) > 10.5:
                    break
                m_rect = rect_of(at, MONSTER_HALF)
                for margin in near:
                    if near[margin] is None and any(gap(m_rect, r) < margin for r in region):
                        near[margin] = u
                if near[0.25] is not None:
                    break
            if near[0.25] is None or near[0.45] is None:
                continue
            t45, t25 = late(near[0.45]), late(near[0.25])
            for area_c, area, enter in areas:
                if gap(area, body) < 0.05:
                    continue
                # at the hint's pace the walks have ended before it comes near one
                if (enter[0] - len(paces[0])) * walk_time.FRAME + t45 < 0.05:
                    continue
                if not any((enter[n] - len(paces[n])) * walk_time.FRAME + t25 < -0.1
                           for n in range(1, len(paces))):
                    continue
                m = (start, MONSTER_HALF, area, target, seconds)
                tried += 1
                if tried > budget:
                    return None
                if walk_time.spare_at_every_pace(lv.corners, [x[1] for x in placed] + [m],
                                                 "other", 0.25):
                    return (body, m, name, area_c)
    return None


def level70():
    """Two lanes with a shelf each and a walled column between them. Three bees come down
    from the top: one down the column onto the common toilet at its top, one from each top
    corner onto the bowl there, across the straight ways to them; the walks in the lanes stay
    below their flights."""
    lv = Level(70)
    lv.char("man", (-4.5, -6.2))
    lv.char("woman", (4.5, -6.2))
    lv.toilet("man", (-4.45, -2.6))
    lv.toilet("woman", (4.45, -2.6))
    lv.toilet("common", (0.1, 2.6))
    lv.toilet("man", (-4.4, 2.4), bowl=True)
    lv.toilet("woman", (3.0, 2.2), bowl=True)
    lv.wall((-4.65, -3.1), 2.8 / (4.0 / 4.12))  # the shelves: gaps by the column
    lv.wall((4.75, -3.1), 2.8 / (4.0 / 4.12))
    lv.wall((-1.2, -1.0), 12.6, vertical=True)
    lv.wall((1.4, -1.0), 12.6, vertical=True)
    lv.corners = [[(-4.5, -6.2), (-2.4, -6.2), (-2.4, -2.6), (-4.45, -2.6), (-4.45, -1.8)],
                  [(4.5, -6.2), (2.6, -6.2), (2.6, -2.6), (4.45, -2.6), (4.45, -1.8)]]
    homes = {"miFeng1": (-4.6, 5.7), "miFeng2": (2.6, 5.6), "miFeng3": (0.1, 6.2)}
    for name, a, b in BEE70:
        home = homes[name]
        lv.obstacles.append(n(name, [sprite("miFeng", -6), box((1.7, 1.7))], pos=home,
                              tag="zhangAi", scale=0.6))
        for leg in ((home, a), (a, b)):
            lv.blocks += segment_sweep(leg[0], leg[1], (BEE_HALF + 0.2, BEE_HALF + 0.2), name)
    return lv


PENDING = os.path.join(os.path.dirname(__file__), "..", "levelprove", "pending_levels.txt")


def pending_levels():
    """The draw-path levels still waiting for their redesign (the level prover's list): their
    files stay as they are. Without the list every level is made."""
    out = set()
    try:
        with open(PENDING, encoding="utf-8") as f:
            for row in f:
                words = row.split("#")[0].split()
                if not words or words[0] != "pvp":
                    continue
                for w in words[1:]:
                    a, _, b = w.partition("-")
                    out.update(range(int(a), int(b or a) + 1))
    except OSError:
        pass
    return out


def generated_levels(first, last, scores):
    """Levels first..last; `scores` holds the difficulty of the levels made so far."""
    out = []
    pending = pending_levels()
    for number in range(first, last + 1):
        if number in pending:
            continue
        if number == 70:
            out.append(level70())
            continue
        rng = random.Random(number * 7919)
        # the difficulty the level must reach: that of the level ten before, save at a breather
        floor = 0 if number % 10 == 0 else scores.get(number - 10, 0)
        # (the monsters placed beside the walks get more tries before a harder layout)
        per = 2000 if number in BEHIND else 100
        # a monster level much harder than its floor would be a step the levels ten on may
        # not follow
        cap = floor + 1 if number in BEHIND and number not in OVER_WALLS else 99
        for attempt in range(8 * per):
            lv = lane_plan(number, rng, attempt // per, floor, cap)
            if lv is not None and floor <= lv.score <= cap:
                out.append(lv)
                scores[number] = lv.score
                break
        else:
            print("Level%d: no layout found" % number)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    bad = False
    for lv in levels():
        lv.solve(*lv.corners)
        lv.solution_corners = lv.corners
        for p in lv.check():
            print("Level%d: %s" % (lv.number, p))
            bad = True
        with open(os.path.join(OUT, "Level%d.json" % lv.number), "w", encoding="utf-8") as f:
            json.dump(lv.build(), f, ensure_ascii=False, indent=1)
            f.write("\n")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

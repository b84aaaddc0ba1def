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

    lv = Level(2)  # a man and a woman, a wall between them
    lv.char("man", (-3, -4))
    lv.char("woman", (3, -4))
    lv.toilet("man", (-3, 3))
    lv.toilet("woman", (3, 3))
    lv.wall((0, -0.5), 6, vertical=True)
    lv.corners = [[(-3, -4), (-3, 3.8)], [(3, -4), (3, 3.8)]]
    out.append(lv)

    lv = Level(3)  # the way straight up is walled off
    lv.char("woman", (0, -5))
    lv.toilet("woman", (0, 3))
    lv.wall((0, -0.5), 6)
    lv.corners = [[(0, -5), (4.3, -5), (4.3, 1.5), (0, 3.8)]]
    out.append(lv)

    lv = Level(4)  # toilet bowls that show the worn skin at a win
    lv.char("man", (3, -4.5))
    lv.char("woman", (-3, -4.5))
    lv.toilet("man", (3, 3), bowl=True)
    lv.toilet("woman", (-3, 3), bowl=True)
    lv.wall((0, 0), 5, vertical=True)
    lv.corners = [[(3, -4.5), (3, 3.8)], [(-3, -4.5), (-3, 3.8)]]
    out.append(lv)

    lv = Level(5)  # the man has no booth of his own: the common one is his
    lv.char("man", (-3.2, -4.5))
    lv.char("woman", (3.2, -4.5))
    lv.toilet("common", (-3.2, 3))
    lv.toilet("woman", (3.2, 3))
    lv.wall((0, -1.2), 3.5)
    lv.corners = [[(-3.2, -4.5), (-3.2, 3.8)], [(3.2, -4.5), (3.2, 3.8)]]
    out.append(lv)

    lv = Level(6)  # a door in front of the booth, its switch to the side
    lv.char("man", (-3, -5))
    lv.toilet("man", (2.8, 3))
    lv.wall((0.9, 0.5), 4.6, vertical=True)
    lv.wall((3.6, 0.2), 2.2)
    lv.door(1, (2.0, 0.2))
    lv.switch(1, (-3, 2.5))
    lv.corners = [[(-3, -5), (-3, 2.7), (-2.2, 4.6), (2.8, 4.6), (2.8, 3.8)]]
    out.append(lv)

    lv = Level(7)  # three characters, three booths
    lv.char("man", (-3.6, -5))
    lv.char("woman", (0, -5))
    lv.char("man", (3.6, -5))
    lv.toilet("man", (3.6, 3))
    lv.toilet("woman", (0, 3))
    lv.toilet("common", (-3.6, 3))
    lv.wall((-1.8, -0.5), 4, vertical=True)
    lv.wall((1.8, -1.0), 3.5, vertical=True)
    lv.corners = [[(-3.6, -5), (-3.6, 3.8)], [(0, -5), (0, 3.8)], [(3.6, -5), (3.6, 3.8)]]
    out.append(lv)

    lv = Level(8)  # a monster guards the top; passing its area sends it off up the screen
    lv.char("woman", (-3.5, -5))
    lv.toilet("woman", (3.2, 1.5))
    lv.monster("monster", "monster_red", (0.3, 4.6), (-3.5, -1.5))
    lv.wall((0.3, -1.5), 3.5, vertical=True)
    lv.corners = [[(-3.5, -5), (-3.5, 1.0), (-1.0, 1.6), (3.2, 2.3)]]
    out.append(lv)

    lv = Level(9)  # a corridor each, one turning twice
    lv.char("man", (-3.8, -5.5))
    lv.char("woman", (3.8, -5.5))
    lv.toilet("woman", (3.8, 3.5))
    lv.toilet("man", (-0.6, 3.5))
    lv.wall((-2.2, -1.0), 6, vertical=True)
    lv.wall((2.2, -1.0), 6, vertical=True)
    lv.wall((0.0, -3.0), 2.4)
    lv.corners = [[(-3.8, -5.5), (-3.8, 4.8), (-2.2, 5.6), (-0.6, 4.3)],
                  [(3.8, -5.5), (3.8, 4.3)]]
    out.append(lv)

    lv = Level(10)  # three characters, a door and a bowl
    lv.char("man", (-3.8, -5.5))
    lv.char("woman", (0, -5.5))
    lv.char("woman", (3.8, -5.5))
    lv.toilet("man", (-3.8, 3.2), bowl=True)
    lv.toilet("woman", (0, 3.2))
    lv.toilet("common", (3.8, 3.2))
    lv.wall((-1.9, -1.0), 5, vertical=True)
    lv.wall((2.6, 0.2), 4, vertical=True)
    lv.wall((5.0, 0.2), 4, vertical=True)
    lv.door(1, (3.8, -0.6))
    lv.switch(1, (2.6, -5.2))
    lv.corners = [[(-3.8, -5.5), (-3.8, 4.0)], [(0, -5.5), (0, 4.0)],
                  [(3.8, -5.5), (2.6, -5.0), (3.8, -4.4), (3.8, 4.0)]]
    out.append(lv)
    out += generated_levels(11, 85)
    return out


# Levels 11 and on come from a seeded layout search: characters along the bottom, toilets along the
# top in an order that crosses their ways, paths that turn at heights chosen so that no two walks
# meet, then what makes each design harder (walls off the paths, a door with its switch, monsters,
# cars and bees) placed only where it keeps clear of the hint paths. Moving obstacles are checked
# as the whole area they sweep, so the hint wins whenever it is drawn.

SCREEN_X = 4.6   # the furthest a character's centre or a toilet's centre stands from the middle
MONSTER_HALF = (0.96, 0.84)
CAR_HALF = 1.05  # a car is 2.1 x 1.0 units; its sweep is checked as a square so it may turn
BEE_HALF = 0.6

MONSTERS = {  # design number: (name, art, target) as the moves table has them
    11: [("blue", (0.66, 4.02)), ("red", (-0.76, -1.43))],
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
# design number: [(node, art, start, target)]; cars drive from start to target again and again
CARS = {
    26: [("car", "car", (None, -12.0), (None, 4.0))],
    29: [("car", "car", (None, 10.5), (None, -81.6))],
    36: [("car", "car", (None, 10.5), (None, -30.0))],
    40: [("car", "car", (8.0, None), (-33.0, None))],
    44: [("car", "car", (-8.0, None), (23.5, None)), ("car2", "car2", (8.0, None), (-23.1, None))],
}
BEE70 = [("miFeng1", (-2.1, 1), (-10.8, 9.7)), ("miFeng2", (2.4, 1.1), (11.2, 9.9)),
         ("miFeng3", (0.1, -4.2), (0.1, -12.1))]


def rect_of(center, half):
    return (center[0], center[1], half[0], half[1])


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


def monster_art(name):
    for colour in ("red", "blue", "green"):
        if colour in name:
            return "monster_" + colour
    return "monster_red"


def plan(number, rng, cap=4):
    """One try at a level: None when the try breaks a rule."""
    design = number
    lv = Level(number, design)
    lv.slack = 2
    if number < 21:
        count = rng.choice([1, 2, 2])
    elif number < 41:
        count = rng.choice([2, 2, 3])
    elif number < 61:
        count = rng.choice([2, 3, 3, 4])
    else:
        count = rng.choice([3, 3, 4, 4])
    count = min(count, cap)
    cars = CARS.get(design, [])
    horizontal_cars = [c for c in cars if c[2][0] is not None]
    lanes_x = []
    if cars and not horizontal_cars:
        lanes_x = [rng.choice([-4.4, 4.4])]
    if design == 60:
        lanes_x = [rng.choice([-4.4, 4.4])]
    if design == 70:
        count = min(count, 2)
    # character and toilet columns, kept clear of vertical lanes
    columns = [x for x in (-4.2, -2.8, -1.4, 0.0, 1.4, 2.8, 4.2)
               if all(abs(x - lx) > 2.0 for lx in lanes_x)]

    def spread(k):
        for _ in range(50):
            xs = sorted(rng.sample(columns, k)) if len(columns) >= k else None
            if xs is None:
                return None
            if all(b - a >= 2.6 for a, b in zip(xs, xs[1:])):
                return xs
        return None

    cx = spread(count)
    tx = spread(count)
    if cx is None or tx is None:
        return None
    bottom = -5.3 if horizontal_cars else -6.2
    top_limit = 2.2 if len(horizontal_cars) > 1 else 3.6
    cy = [round(rng.uniform(bottom, bottom + 0.8), 1) for _ in cx]
    ty = [round(rng.uniform(1.2, top_limit), 1) for _ in tx]
    sexes = [rng.choice(["man", "woman"]) for _ in cx]
    order = list(range(count))
    if count > 1:
        while order == list(range(count)):
            rng.shuffle(order)
    elif number > 12:
        # one character: its booth is across the level
        tx = [-cx[0] if abs(cx[0]) > 1 else rng.choice([-4.0, 4.0])]
    for i in range(count):
        lv.char(sexes[i], (cx[i], cy[i]))
    kinds = []
    for i in range(count):
        j = order.index(i)  # toilet slot i takes character j
        sex = sexes[j]
        kind = "common" if rng.random() < 0.25 else sex
        bowl = kind != "common" and number > 14 and rng.random() < 0.35
        kinds.append((kind, bowl))
        lv.toilet(kind, (tx[i], ty[i]), bowl)
    # decoy: a toilet of the wrong kind straight above a lone character
    if count == 1 and number > 12:
        other = "woman" if sexes[0] == "man" else "man"
        lv.toilet(other, (cx[0], ty[0]), rng.random() < 0.5)
    boxes = [toilet_box(k, (x, y), b) for (k, b), x, y in zip(kinds, tx, ty)]
    if count == 1 and number > 12:
        boxes.append(toilet_box("x", (cx[0], ty[0]), False))
    low = min(ty) - 2.7
    corners = []
    for i in range(count):
        slot = order[i]
        h = round(rng.uniform(max(cy[i] + 0.6, -5.6), low), 1) if low > cy[i] + 0.6 else None
        if h is None:
            return None
        end = (tx[slot], ty[slot] + 0.8)
        corners.append([(cx[i], cy[i]), (cx[i], h), (tx[slot], h), end])
    lv.corners = corners
    lv.solve(*corners)
    if lv.check():
        return None
    # the pointer never passes over a toilet other than its own, nor another character
    for i, path in enumerate(lv.solution):
        own = boxes[order[i]]
        for p in path[:-1]:
            for b in boxes:
                if b is not own and overlap((p[0], p[1], 0, 0), b, 0.3):
                    return None
        for k in range(count):
            if k != i:
                for p in path:
                    if overlap((p[0], p[1], 0, 0), (cx[k], cy[k] + 1.2, 1.1, 1.6), 0.1):
                        return None
    fixed = list(boxes) + [(x, y + 1.2, 1.1, 1.6) for x, y in zip(cx, cy)]

    def clear_of_paths(rect, margin=0.2, after=None):
        for i, path in enumerate(lv.solution):
            for j, p in enumerate(path):
                if after and after[0] == i and j > after[1]:
                    continue
                if overlap(body_rect(p), rect, margin):
                    return False
        return True

    def clear_of_fixed(rect, margin=0.1):
        return not any(overlap(rect, f, margin) for f in fixed)

    def on_screen(rect):
        return abs(rect[0]) + rect[2] < 5.3 and -6.9 < rect[1] - rect[3] and rect[1] + rect[3] < 6.9

    # a door on one path's crossing, opened by a switch earlier on that path
    if number >= 14 and number % 3 != 1:
        opts = [i for i in range(count) if abs(corners[i][2][0] - corners[i][1][0]) >= 3.2]
        if opts:
            i = rng.choice(opts)
            (x0, _), (_, h) = corners[i][0], corners[i][1]
            x1 = corners[i][2][0]
            dx = (x0 + x1) / 2
            door = (dx, h + 1.3, 0.4, 1.5)
            path = lv.solution[i]
            s = max(3, min(len(path) // 5, 8))
            sp = path[s]
            if sp[1] > h - 0.3 or not clear_of_fixed(door):
                return None
            # clear of every walk, its own only until a few steps after the switch
            for k, other in enumerate(lv.solution):
                for j, p in enumerate(other):
                    if k == i and j > s + 3:
                        break
                    if overlap(body_rect(p), door, 0.2):
                        return None
            if abs(sp[1] - door[1]) < door[3] + 1.0:
                return None
            lv.door(1, (dx, h + 1.3))
            lv.switch(1, (sp[0], sp[1]))
            fixed.append(door)
            fixed.append((sp[0], sp[1] + 0.4, 0.75, 0.4))
    # monsters: each sweeps from its post to its target; its area lies on a hint path
    for name, target in MONSTERS.get(design, []):
        for _ in range(300):
            start = (round(rng.uniform(-4.4, 4.4), 2), round(rng.uniform(-6.0, 6.3), 2))
            r = rect_of(start, MONSTER_HALF)
            if not on_screen(r) or not clear_of_fixed(r, 0.2):
                continue
            sweep = segment_sweep(start, target, MONSTER_HALF, name)
            if all(clear_of_paths(s[0]) for s in sweep):
                break
        else:
            return None
        i = rng.randrange(count)
        path = lv.solution[i]
        p = path[max(4, len(path) // 3)]
        area = (p[0], p[1] + 0.6)
        lv.monster(name, monster_art(name), start, area)
        lv.blocks += sweep
        fixed.append(rect_of(start, MONSTER_HALF))
    # cars drive a lane again and again
    for node, art, start, target in cars:
        if start[0] is None:  # up or down a column
            x = lanes_x[0]
            a, b = (x, start[1]), (x, target[1])
            rotation = 90
        else:  # across a row along the top or the bottom
            y = -6.6 if node == "car" else 6.6
            a, b = (start[0], y), (target[0], y)
            rotation = 0
        sweep = segment_sweep(a, b, (CAR_HALF, CAR_HALF), node)
        if not all(clear_of_paths(s[0], 0.25) for s in sweep):
            return None
        if not all(clear_of_fixed(s[0], 0.05) for s in sweep):
            return None
        car = n(node, [sprite(art, -7), box((4.2, 2.0))], pos=a, tag="zhangAi", scale=0.5)
        if rotation:
            car["rotation"] = rotation
        lv.obstacles.append(car)
        lv.blocks += sweep
    # bees fly their courses
    if design == 60:
        x = lanes_x[0]
        sweep = segment_sweep((x, -8.69), (x, 12.82), (BEE_HALF, BEE_HALF), "miFeng")
        if not all(clear_of_paths(s[0], 0.25) for s in sweep):
            return None
        lv.obstacles.append(n("miFeng", [sprite("miFeng", -6), box((1.7, 1.7))], pos=(x, 0),
                              tag="zhangAi", scale=0.6))
        lv.blocks += sweep
    if design == 70:
        for name, a, b in BEE70:
            for _ in range(300):
                home = (round(rng.uniform(-4.6, 4.6), 2), round(rng.uniform(-6.5, 6.5), 2))
                sweep = (segment_sweep(home, a, (BEE_HALF, BEE_HALF), name) +
                         segment_sweep(a, b, (BEE_HALF, BEE_HALF), name) +
                         segment_sweep(b, home, (BEE_HALF, BEE_HALF), name))
                if clear_of_fixed(rect_of(home, (BEE_HALF, BEE_HALF)), 0.2) and \
                        all(clear_of_paths(s[0], 0.25) for s in sweep):
                    break
            else:
                return None
            lv.obstacles.append(n(name, [sprite("miFeng", -6), box((1.7, 1.7))], pos=home,
                                  tag="zhangAi", scale=0.6))
            lv.blocks += sweep
    # walls off the hint paths that close the easy ways; more of them as the levels go on
    want = 1 + number // 14
    tries = 0
    while want > 0 and tries < 400:
        tries += 1
        vertical = rng.random() < 0.5
        length = round(rng.uniform(1.6, 4.2), 1)
        pos = (round(rng.uniform(-4.6, 4.6), 1), round(rng.uniform(-5.5, 5.5), 1))
        _, rect = wall("probe", pos, length, vertical)
        if not on_screen(rect) or not clear_of_fixed(rect, 0.15) or not clear_of_paths(rect, 0.3):
            continue
        if any(overlap(rect, b, 0.05) for b, _ in lv.blocks):
            continue
        lv.wall(pos, length, vertical)
        fixed.append(rect)
        want -= 1
    return lv


def level70():
    """Three bees sweep a V and the lower middle: the man goes up through the neck between."""
    lv = Level(70)
    lv.slack = 2
    lv.char("man", (-3.8, -6.0))
    lv.toilet("man", (0.1, 2.6))
    lv.toilet("woman", (3.9, -6.4), bowl=True)
    lv.toilet("common", (-3.9, -1.4))
    lv.char("woman", (3.9, -2.3))
    lv.corners = [[(-3.8, -6.0), (-3.8, -4.6), (-2.4, -4.6), (-2.4, -2.8), (0.1, -2.8),
                   (0.1, 3.4)],
                  [(3.9, -2.3), (3.9, -5.6)]]
    homes = {"miFeng1": (-2.1, 1.0), "miFeng2": (2.4, 1.1), "miFeng3": (0.1, -5.6)}
    for name, a, b in BEE70:
        home = homes[name]
        lv.obstacles.append(n(name, [sprite("miFeng", -6), box((1.7, 1.7))], pos=home,
                              tag="zhangAi", scale=0.6))
        for leg in ((home, a), (a, b), (b, home)):
            lv.blocks += segment_sweep(leg[0], leg[1], (BEE_HALF + 0.25, BEE_HALF + 0.25), name)
    lv.wall((-0.6, -5.6), 2.0, vertical=True)
    return lv


def generated_levels(first, last):
    out = []
    for number in range(first, last + 1):
        if number == 70:
            out.append(level70())
            continue
        rng = random.Random(number * 7919)
        for attempt in range(12000):
            lv = plan(number, rng, 4 - attempt // 3000)
            if lv is not None:
                out.append(lv)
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

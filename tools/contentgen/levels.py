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
import sys

sys.path.insert(0, os.path.dirname(__file__))
from drawpath import CHARACTER_SCALE  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "Prefabs",
                   "Levels", "pvp")
SAMPLE = 0.3
SKIN = {"man": "skin1", "woman": "skin2"}
BODY_HALF = (0.45, 1.25)  # the walking body collider at scale 0.5, half sizes, centred 1.3 up


def n(name, components=(), children=(), pos=None, tag=None, scale=None, active=True):
    d = {"name": name}
    if tag:
        d["tag"] = tag
    if not active:
        d["active"] = False
    if pos is not None:
        d["position"] = [pos[0], pos[1], 0]
    if scale is not None:
        d["scale"] = scale
    if components:
        d["components"] = list(components)
    if children:
        d["children"] = list(children)
    return d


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
                    pb = self.solution[b][min(j, len(self.solution[b]) - 1)]
                    if overlap(body_rect(pa), body_rect(pb), 0.15):
                        problems.append("paths %d and %d meet at step %d" % (a + 1, b + 1, j))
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
    lv.wall((1.8, -0.5), 4, vertical=True)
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

#!/usr/bin/env python3
"""Writes the cut-mode levels content/resources/Prefabs/Levels/pve/LevelN.json.

Run by hand after changing a level: python3 tools/contentgen/pve_levels.py
Coordinates are world units (the camera shows x -5.4..5.4, y -9.6..9.6; the in-game screen's
bars cover y above 7.4 and below -7.3, the cut counter y 5.9..6.9). Each level has one character
standing at the left, a toilet to the right, static grounds and the puzzle. The first release
makes every child of "GameObjects/stones/cutObjects" dynamic, and they get gravity only once a
slice has left two pieces or more there. So cutObjects holds exactly one child, the object to
cut (CutSprite's "cutObject"): a swipe through empty air, or through anything else, leaves it
where it is, weightless, and loses. What the cut lets fall is a plain dynamic body outside
cutObjects (under "stones"), held up by the cut object; a hint swipe starts on empty playfield
below y = 4.8 (presses higher up do not reach the slicer).

Nine kinds of puzzle make up most levels:
- trapdoor: the character stands on a plank that rests on two supports above the toilet's
  floor; slicing the plank between the supports lets it down;
- bridge: a plank stands upright by a pit too wide to walk over; cut near its foot, it topples
  across the pit and the character walks over it;
- spring: a spring stands on a shelf hung from the top boundary on two brackets; the shelf
  cut, the spring drops in front of a step too high to walk up, and the character's contact
  with it throws it onto the step (in 27 and 31 the spring stands fixed on the floor and the
  cut drops the character in front of it; in 33 it hangs from a short rope);
- hung shelf (one cut): the character stands on a shelf on two brackets; a straight cut
  jams, only a leaning one lets a half slide off;
- shelf: a crate stands on such a shelf and drops onto a switch or a button (in 20 a beam held
  at one end by a bracket drops onto the turn marker, which lays it over a pit);
- cut to length (9, 11, 18, 26; two cuts: 7, 17, 22): a beam held at one end hangs over a
  pit, its free end over the far edge; cut so that the free part just reaches the notch at the
  near edge, it falls in as a bridge (with two cuts the beam is held at both ends and the
  second cut frees the bridge at the far edge);
- crate plug (19; two cuts: 13, and 25 behind the wheel): a crate stands on a held beam over a
  slot too wide to walk over; only a cut between the slot's near edge and the crate (with two
  cuts, one on each side of it) drops the crate into the slot, flush with the ground;
- switch cup (14, 23 mirrored; without the crate 15; two cuts 32): a red gate stands in the
  way, and the switch that lowers it sits in a cup over the character's head; the crate, or
  with no crate a piece of the beam short enough, has to drop into the cup;
- clamped plank (two cuts, with the gadgets of 24, 27, 28, 29 and 35): the character stands
  on a plank from wall to wall (or between stone pillars) whose ends lie on ledges under lips;
  one cut leaves two pieces each held at its wall, and only the second cut, on the other side
  of the character, lets the piece between them drop with it.
Straight swipes spend a cut each and the same swipe twice cuts the same place.
The gadget levels add moving blocks (3, 24), a wheel to drag out of a shaft or out of the
crate's way (16, 25, 30), turn markers with the bars turning beside them (20), gears (28, 35),
swings (29), a spring that a falling weight releases (33), a red button with its red block and
its catch, which end the cutting (34), a switch that lowers a red block (5, and the red gates of
14, 15, 23 and 32), and keys that open the bar in the way (8, 31).

Each level's "teachLines" holds one two-point line per cut, in the order they are swiped; a line
that starts on the wheel drags it instead (the hint test plays the lines through the pointer).
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # importing levels.py leaves no cache beside it

sys.path.insert(0, os.path.dirname(__file__))
from game_const import MAX_PVE_LEVEL  # noqa: E402
from levels import box, n, sprite  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "resources", "Prefabs",
                   "Levels", "pve")
LEVEL_COUNT = MAX_PVE_LEVEL

# Sprite sizes in world units (100 pixels a unit), from content/art/cut.
PLANK_THICKNESS = 0.576  # the trapdoors and the bridge planks
ROPE = (0.52, 4.12)      # pivot at the top
SPRING = (1.72, 1.52)    # pivot at the bottom
TOP_SIDE = (8.12, 0.52)
TOILET_SCALE = 2.4       # the cut-mode toilet's scale (the win sets it again)
CHARACTER_SCALE = 0.8
# The cut-mode body collider of a character, node-local (0.8 scale: 1.57 x 4 units).
BODY_OFFSET = (0.237, 2.7)
BODY_SIZE = (1.965, 5.0)
BODY_BOTTOM = (BODY_OFFSET[1] - BODY_SIZE[1] / 2) * CHARACTER_SCALE
BODY_TOP = (BODY_OFFSET[1] + BODY_SIZE[1] / 2) * CHARACTER_SCALE - BODY_BOTTOM  # feet to head
TOP_Y = 5.6              # centre of the top boundary the ropes and brackets hang from
SHELF_THICKNESS = 0.3    # the bar a loose crate or spring stands on
BRIDGE_LEAN = 6.0        # degrees a bridge's standing plank leans towards the pit
LEDGE = 0.7              # how high a bridge level's character stands over the plank's foot
BRIDGE_THICKNESS = 0.36  # thin, so that the step onto its end is low
PLANK_MASS = 20.0        # a bridge's plank: heavy enough not to be pushed off by a walking character
FOOT = 0.3               # how far a shelf's ends rest on the feet of its brackets


def r3(v):
    return round(v, 3)


# The drawn part of each stretchable sprite (its outline included), in units of the unscaled
# sprite: width, height and the height of its centre above the sprite's centre. A box drawn with
# it is scaled so that this part covers the collider exactly.
DRAWN = {"ground": (8.0, 1.64, -0.18), "platform": (4.0, 0.8, 0.0), "plank": (4.0, 0.52, 0.0),
         "topSide": (7.98, 0.38, 0.0), "crate": (1.96, 1.96, 0.0),
         "redBlock": (1.96, 1.96, 0.0), "movingBlock": (2.36, 0.76, 0.0),
         "hanger": (0.2, 4.0, 0.0), "wall": (3.5, 28.0, 0.0), "wallBase": (11.0, 6.0, 0.0)}

# The playfield's frame: stone walls beside it from x 5.5 out to 9 and from y -14 to 14, and
# stone under its lowest ground, so that every portrait screen from 3:4 (x -7.2..7.2 in view)
# to 9:21 (y -12.6..12.6) shows the frame up to its edges and never the background beyond it.
WALL_INNER, WALL_OUTER, WALL_REACH = 5.5, 9.0, 14.0


def rect_node(name, art, x0, x1, y0, y1, order=-8, tag=None, components=()):
    """A static box from x0..x1, y0..y1 drawn with `art` stretched over it."""
    dw, dh, dy = DRAWN[art]
    sx, sy = (x1 - x0) / dw, (y1 - y0) / dh
    return n(name, [sprite(art, order), box((dw, dh), (0, dy))] + list(components),
             pos=(r3((x0 + x1) / 2), r3((y0 + y1) / 2 - dy * sy)), scale=[r3(sx), r3(sy), 1],
             tag=tag)


def body(kind="Static", gravity=0.0, **extra):
    c = {"type": "Body2D", "bodyType": kind, "gravityScale": gravity}
    c.update(extra)
    return c


def hint_line(a, b):
    return n("line", [{"type": "LineRenderer", "width": 0.12, "sortingOrder": 20,
                       "color": [1.0, 0.25, 0.2, 0.85],
                       "positions": [[a[0], a[1], 0], [b[0], b[1], 0]]}])


class CutLevel:
    def __init__(self, number, cuts=1, note=""):
        self.number = number
        self.cuts = cuts
        self.note = note
        self.grounds, self.cut_objects, self.stones, self.gadgets = [], [], [], []
        self.sliceable = None
        self.hints = []
        self.char = (-3.8, 0.0)
        self.toilet = (3.8, 0.0)
        self.top_side = False
        self.top_y = TOP_Y  # where the top boundary hangs
        self.ground_count = 0
        self.lowest = 0.0         # the bottom of the lowest ground
        self.drags = 0            # hint lines that drag the wheel rather than cut
        self.ends_early = False   # a gadget ends the cutting before the cuts are used up

    # --- statics -----------------------------------------------------------------------------
    def ground(self, x0, x1, y0, y1, art="ground"):
        self.ground_count += 1
        self.grounds.append(rect_node("ground_%d" % self.ground_count,
                                      "wall" if art == "pillar" else art, x0, x1, y0, y1))
        if art == "ground":
            self.lowest = min(self.lowest, y0)

    def walls(self):
        """The side walls of the frame, just off a phone's screen, so nothing leaves it
        sideways; on wider screens they are the playfield's edges."""
        self.ground(-WALL_OUTER, -WALL_INNER, -WALL_REACH, WALL_REACH, art="wall")
        self.ground(WALL_INNER, WALL_OUTER, -WALL_REACH, WALL_REACH, art="wall")

    def frame_base(self):
        """Stone under the lowest ground down past the bottom of the tallest screen: a picture
        only, behind the grounds."""
        top = self.lowest + 0.2
        dw, dh, _ = DRAWN["wallBase"]
        bottom = min(top - dh, -WALL_REACH)
        return n("frameBase", [sprite("wallBase", -9)],
                 pos=(0, r3((top + bottom) / 2)),
                 scale=[r3(2 * WALL_INNER / dw), r3((top - bottom) / dh), 1])

    # --- the puzzle --------------------------------------------------------------------------
    def trapdoor(self, x0, x1, top, name="trapdoor", h=PLANK_THICKNESS):
        """The sliceable plank from x0 to x1 with its top at `top`, `h` thick; alone under
        cutObjects."""
        node = rect_node(name, "plank", x0, x1, top - h, top, order=-6, components=[body()])
        self.cut_objects.append(node)
        self.sliceable = name

    def rope(self, x, bottom, name="rope", solid=False):
        """A rope from the top boundary down to `bottom`: the sliceable object. Its collider is
        a trigger unless `solid`, so its pieces fall through everything and off the screen."""
        top = self.top_y - TOP_SIDE[1] / 2 + 0.1
        length = top - bottom
        sy = length / ROPE[1]
        self.cut_objects.append(n(name, [
            # The box stays inside the picture (its pivot is 0.06 below the top).
            sprite("rope", -5), box((0.3, 4.0), (0, -2.03), trigger=not solid),
            body()], pos=(x, r3(top)), scale=[1, r3(sy), 1]))
        self.sliceable = name
        self.top_side = True

    def board(self, x0, x1, bottom, name="plank"):
        """The sliceable plank from x0 to x1 lying with its bottom at `bottom`; alone under
        cutObjects."""
        self.cut_objects.append(rect_node(name, "plank", x0, x1, bottom,
                                          bottom + PLANK_THICKNESS, order=-6,
                                          components=[body()]))
        self.sliceable = name

    def shelf(self, x0, x1, top, name="shelf"):
        """The sliceable bar from x0 to x1 with its top at `top`, its ends on the feet of two
        brackets hung from the top boundary; alone under cutObjects. Cut between the feet, its
        halves tip down about them and what stands on it drops straight down between them."""
        bottom = top - SHELF_THICKNESS
        self.cut_objects.append(rect_node(name, "plank", x0, x1, bottom, top, order=-6,
                                          components=[body()]))
        self.sliceable = name
        hang_top = self.top_y - TOP_SIDE[1] / 2 + 0.05
        for k, (inner, outer) in enumerate(((x0 + FOOT, x0 - 0.2), (x1 - FOOT, x1 + 0.2))):
            lo, hi = min(inner, outer), max(inner, outer)
            self.grounds.append(rect_node("bracketFoot_%d" % (k + 1), "platform", lo, hi,
                                          bottom - 0.25, bottom - 0.005, order=-7))
            edge = (x0 - 0.2, x0 - 0.02) if k == 0 else (x1 + 0.02, x1 + 0.2)
            self.grounds.append(rect_node("bracket_%d" % (k + 1), "hanger", edge[0], edge[1],
                                          bottom - 0.25, hang_top, order=-7))
        self.top_side = True

    def wall_shelf(self, x1, top, ledge_end, lip=0.6, name="shelf"):
        """The sliceable bar from the left wall (x = -5.5) to x1 with its top at `top`, lying
        on a ledge out of the wall as far as `ledge_end` and held down at the wall by a lip,
        so that it carries what stands at its far end with nothing right of it; alone under
        cutObjects. Cut right of the ledge, the part beyond the cut drops straight down with
        what stands on it."""
        x0 = -5.5
        bottom = top - SHELF_THICKNESS
        self.cut_objects.append(rect_node(name, "plank", x0, x1, bottom, top, order=-6,
                                          components=[body()]))
        self.sliceable = name
        self.grounds.append(rect_node("wallLedge", "platform", x0, ledge_end, bottom - 0.4,
                                      bottom - 0.005, order=-7))
        self.grounds.append(rect_node("wallLip", "platform", x0, x0 + lip, top + 0.005,
                                      top + 0.4, order=-7))

    def crate(self, x, bottom, name="crate", size=2.0, extra=()):
        """A loose crate (falls under gravity) standing with its bottom at `bottom`."""
        self.stones.append(rect_node(name, "crate", x - size / 2, x + size / 2, bottom,
                                     bottom + size, order=-6,
                                     components=[body("Dynamic", 1.0)] + list(extra)))

    def spring(self, name, x, bottom, parent=None, static_body=True, components=()):
        """A spring "tanHuang..." with its feet at (x, bottom) and "jumpPos" above it."""
        comps = [sprite("spring", -6), box((1.4, 1.2), (0, 0.65))]
        comps.append(body() if static_body else body("Dynamic", 1.0))
        comps += list(components)
        node = n(name, comps, [n("jumpPos", pos=(0, 1.6))], pos=(x, bottom))
        (parent if parent is not None else self.cut_objects).append(node)
        return node

    def hint(self, a, b):
        self.hints.append(((r3(a[0]), r3(a[1])), (r3(b[0]), r3(b[1]))))

    # --- output ------------------------------------------------------------------------------
    def character(self):
        x, top = self.char
        return n("character", [
            body("Dynamic", 1.0),
            box(BODY_SIZE, BODY_OFFSET),
            {"type": "SkeletonAnimation", "skeleton": "skin1", "animation": "daiji",
             "loop": True},
            {"type": "Character"},
        ], pos=(x, r3(top - BODY_BOTTOM)), scale=[CHARACTER_SCALE] * 3)

    def toilet_node(self):
        x, top = self.toilet
        return n("toilet", [sprite("toilet1", -7), box((1.2, 1.5), (0, 0.8), trigger=True)],
                 pos=(x, top), tag="pveToilet", scale=[TOILET_SCALE, TOILET_SCALE, 1])

    def build(self):
        assert self.sliceable, "level %d has nothing to slice" % self.number
        swipes = len(self.hints) - self.drags
        assert swipes == self.cuts or (self.ends_early and 0 < swipes < self.cuts), \
            "level %d: one hint line per cut" % self.number
        tag = {1: "oneCut", 2: "twoCuts", 3: "thresCuts"}[self.cuts]
        cut = n("cutObjects", [{"type": "CutSprite", "cutObject": self.sliceable}],
                self.cut_objects)
        stones = n("stones", [], [cut] + self.stones)
        game = [n("grounds", [], self.grounds + [self.frame_base()]), stones,
                n("zhangAis", [], self.gadgets)]
        if self.top_side:
            game.append(rect_node("topSide", "topSide", -5.6, 5.6, self.top_y - TOP_SIDE[1] / 2,
                                  self.top_y + TOP_SIDE[1] / 2, tag="topSide"))
        children = [
            n("originLev", [], [n(str(self.number))]),
            n("players", [], [self.character()]),
            n("toilets", [], [self.toilet_node()]),
            n("GameObjects", [], game),
            n("teachLines", [], [hint_line(a, b) for a, b in self.hints]),
        ]
        return {"name": "Level%d" % self.number, "tag": tag, "children": children}


# --- the three kinds of puzzle -----------------------------------------------------------------

def trapdoor_level(number, cuts=1, floor=-6.2, shelf=0.4, toilet_x=1.0, left=-1.3, right=3.3,
                   char_x=-0.4, wall=True, thickness=PLANK_THICKNESS, ledge=0.6, post=1.5,
                   swipe_below=1.2):
    """The character on a plank over the toilet; the plank rests on the end of the left ledge
    and on a post at its right end, with a wall right of the post: the way right is closed, so
    only a slice between the supports brings the character down. Two cuts: the plank is cut
    on both sides of the character and the middle drops flat. `ledge` and `post` are how far
    the supports reach down under the plank, `swipe_below` how far under its top the hint's
    swipe of the first cut ends."""
    lv = CutLevel(number, cuts)
    lv.walls()
    plank_bottom = shelf - thickness
    lv.ground(-5.5, 5.5, floor - 2.0, floor)                         # the toilet's floor
    lv.ground(-5.5, left + 0.3, plank_bottom - ledge, plank_bottom)   # left ledge
    lv.ground(right - 0.3, right + 0.3, plank_bottom - post, plank_bottom)  # the post
    if wall:
        lv.ground(right + 0.3, 5.5, plank_bottom - post, min(shelf + 5.5, 6.8))
    lv.trapdoor(left, right, shelf, h=thickness)
    lv.char = (char_x, shelf)
    lv.toilet = (toilet_x, floor)
    # Right of the character: the side it stands on tips down about the left ledge.
    hx = min(char_x + 1.7, right - 0.8)
    lv.hint((hx - 0.5, shelf + 1.0), (hx + 0.5, shelf - swipe_below))
    if cuts >= 2:
        hx = max(char_x - 1.1, left + 0.5)
        lv.hint((hx - 0.5, shelf + 1.0), (hx + 0.2, shelf - 1.2))
    if cuts >= 3:
        lv.hint((right - 0.55, shelf + 1.0), (right - 0.55, shelf - 1.2))
    return lv


def bridge_level(number, cuts=1, ground=-2.6, pit=(-2.35, 2.35), toilet_x=4.2, char_x=-4.0):
    """A pit too wide to walk over between two grounds, and on the near ground by its edge a
    plank standing upright, leaning a little towards the pit, longer than the pit is wide.
    Pushed by the character, the plank (weightless until a cut) drifts away and the character
    walks into the pit. Cut level 0.5 above its foot, it topples across the pit about the
    corner of its stump, its top on the far ground: a bridge the character climbs onto over the
    stump. Further cuts are spare: they slice the stump lower down while the plank falls."""
    lv = CutLevel(number, cuts)
    lv.walls()
    x0, x1 = pit
    lv.ground(-5.5, x0, ground - 5.0, ground)
    lv.ground(x1, 5.5, ground - 5.0, ground)
    lv.ground(-5.5, 5.5, -11.0, ground - 5.0)                    # the pit's floor, unseen
    bx = max(x0 - 1.1, -3.4)                                     # the middle of its foot
    lean = math.radians(BRIDGE_LEAN)
    length = min(x1 - bx + 1.4, (5.6 - ground) / math.cos(lean))
    t = BRIDGE_THICKNESS
    dw, dh, _ = DRAWN["plank"]
    foot_y = ground + t / 2 * math.sin(lean) + 0.003
    plank = n("plank", [sprite("plank", -6), box((dw, dh)), body(mass=PLANK_MASS)],
              pos=(r3(bx + length / 2 * math.sin(lean)),
                   r3(foot_y + length / 2 * math.cos(lean))),
              scale=[r3(length / dw), r3(t / dh), 1])
    plank["rotation"] = 90 - BRIDGE_LEAN
    lv.cut_objects.append(plank)
    lv.sliceable = "plank"
    # The character waits on a ledge higher than the fallen plank, so it steps down onto it.
    lv.ground(-5.5, bx - 0.3, ground - 5.0, ground + LEDGE)
    lv.char = (min(char_x, bx - 1.2), ground + LEDGE)
    lv.toilet = (toilet_x, ground)
    lv.hint((bx + 0.8, ground + 0.3), (bx - 0.5, ground + 0.3))
    for k in range(1, cuts):
        y = ground + 0.19 - 0.09 * (k - 1)
        lv.hint((bx + 0.8, y), (bx - 0.5, y))
    return lv


def spring_level(number, cuts=1, ground=-4.5, step=1.0, step_x=1.6, spring_x=-0.8,
                 spring_y=1.0, toilet_x=4.0, char_x=-4.2, wall=False):
    """A spring stands on a shelf over the ground in front of a step too high to walk up; the
    shelf cut, it drops in the way, and the character's contact with it throws it onto the
    step. Further cuts are spare: they trim a half of the shelf as it tips.

    With `wall` the shelf reaches out of the left wall and the spring stands at its end, so
    that no bracket stands where a strong throw goes; the piece cut off drops with the spring
    into a pocket of the ground as deep as the shelf is thick, and the spring stands on it
    flush with the ground. Uncut, the character walks under the shelf into the empty pocket and
    cannot climb out of it."""
    lv = CutLevel(number, cuts)
    lv.walls()
    lv.char = (char_x, ground)
    lv.toilet = (toilet_x, ground + step)
    if wall:
        end = spring_x + 0.8
        # The ledge and the pocket begin over the character's front: whatever is cut off right
        # of the ledge fits into the pocket.
        ledge_end = char_x + 1.0
        assert ledge_end < spring_x - 0.9, "level %d: no room to cut" % number
        assert spring_y - SHELF_THICKNESS - 0.4 > ground + BODY_TOP + 0.3, \
            "level %d: the character walks into the ledge" % number
        cut_x = (ledge_end + spring_x - 0.7) / 2  # where the swipe crosses the shelf's middle
        pocket = (ledge_end, end + 0.3)
        lv.ground(-5.5, pocket[0], ground - 3.0, ground)
        lv.ground(pocket[0], pocket[1], ground - 3.0, ground - SHELF_THICKNESS)
        lv.ground(pocket[1], 5.5, ground - 3.0, ground)
        lv.ground(step_x, 5.5, ground - 0.5, ground + step)
        lv.spring("tanHuang_1", spring_x, spring_y + 0.005, parent=lv.stones, static_body=False)
        lv.wall_shelf(end, spring_y, ledge_end)
        # Slanted so that the top of the part kept overhangs the part that drops: falling, it
        # slides away from the cut instead of resting on a lip of the part kept.
        mid = spring_y - SHELF_THICKNESS / 2
        lv.hint((cut_x + 0.3, mid + 1.0), (cut_x - 0.3, mid - 1.0))
        return lv
    lv.ground(-5.5, 5.5, ground - 3.0, ground)
    lv.ground(step_x, 5.5, ground - 0.5, ground + step)
    lv.spring("tanHuang_1", spring_x, spring_y + 0.005, parent=lv.stones, static_body=False)
    lv.shelf(spring_x - 1.6, spring_x + 1.6, spring_y)
    # Slanted: the halves of a shelf cut straight down wedge against each other.
    lv.hint((spring_x - 1.0, spring_y + 2.0), (spring_x + 0.5, spring_y - 1.0))
    for k in range(1, cuts):
        sx = spring_x - 1.1 + 0.25 * (k - 1)
        lv.hint((sx - 0.4, spring_y + 0.6), (sx + 0.4, spring_y - 1.6))
    return lv


# --- the puzzles that need aim -------------------------------------------------------------------

CLAMP = 1.3  # how far a clamped plank lies on the ledge at each wall


def clamp_level(number, top=0.4, c=0.0, floor=-6.0, span=None, gap=1.1,
                hung=False, well=False):
    """The character on a plank from wall to wall, each end on a ledge and held down by a lip
    over it, over an open drop to the toilet below the character. One cut leaves two pieces
    each held at its wall; only a second cut on the other side of the character lets the piece
    between them drop with it. The cuts lean so that the middle piece is narrower at its top
    and slides out between its neighbours; `gap` is how far from the character's middle they
    cross the plank's top. With `span` the plank reaches only from x0 to x1, its ends held by
    stone pillars standing on the floor, higher than the character's knees, or with `hung`
    hanging from above the screen's top down to the ledges; with `well` the left ledge stands
    on a post instead, and beside it a well down to the floor reaches to the left wall: a man
    who falls in there never reaches the toilet."""
    lv = CutLevel(number, 2)
    lv.walls()
    x0, x1 = span or (-WALL_INNER, WALL_INNER)
    bottom = top - PLANK_THICKNESS
    lv.ground(-5.5, 5.5, floor - 2.0, floor)
    for k, (a, b) in enumerate(((x0, x0 + CLAMP), (x1 - CLAMP, x1))):
        lv.ground(a, b, bottom - 0.6, bottom, art="platform")
        lip = (a, a + 0.6) if k == 0 else (b - 0.6, b)
        lv.ground(lip[0], lip[1], top, top + 0.4, art="platform")
    if well:  # a post under the left ledge walls off a well beside the left wall
        lv.ground(x0, x0 + CLAMP, floor, bottom - 0.6, art="pillar")
    for k, edge in enumerate((x0, x1)):
        if abs(edge) < WALL_INNER and not (well and k == 0):  # a pillar outside the plank's end
            px = (edge - 0.8, edge) if k == 0 else (edge, edge + 0.8)
            lv.ground(px[0], px[1], bottom - 0.6 if hung else floor, WALL_REACH if hung else top + 2.2,
                      art="pillar")
    lv.trapdoor(x0, x1, top)
    lv.char = (c, top)
    lv.toilet = (c, floor)
    lv.cuts = 2
    lv.hint((c - gap, top + 1.0), (c - (gap + 0.4), top - 1.6))
    lv.hint((c + gap, top + 1.0), (c + (gap + 0.4), top - 1.6))
    return lv


def arch_level(number, top=0.4, x0=-3.0, x1=2.6, c=-0.8, cut=None, floor=-6.0, toilet_x=None,
               lean=0.5):
    """The character on a shelf hung on two brackets over the toilet. Cut straight across,
    the halves of the shelf tip towards each other about the bracket feet and their cut faces
    jam (a flat arch); cut along, two strips stay on the feet. A swipe leaning `lean` units
    sideways per unit down, through the shelf beside the character, lets one half slide off
    the other and the character drops."""
    lv = CutLevel(number, 1)
    lv.walls()
    lv.top_y = 4.75
    assert top + BODY_TOP < lv.top_y - TOP_SIDE[1] / 2 - 0.05, \
        "level %d: the character's head touches the top boundary" % number
    lv.ground(-5.5, 5.5, floor - 2.0, floor)
    lv.shelf(x0, x1, top)
    lv.char = (c, top)
    cut = c + 1.1 if cut is None else cut
    lv.toilet = (cut - 0.4 if toilet_x is None else toilet_x, floor)
    lv.hint((cut - lean * 1.6, top + 1.6), (cut + lean * 1.4, top - 1.4))
    return lv


def held_beam(lv, x0, x1, by, thick, foot_end, components=(), right_foot=None, left=True):
    """The sliceable beam from x0 to x1 around height `by`, held at its left end by a bracket
    hung from the top boundary (its foot under the beam as far as `foot_end`, a lip over it),
    and with `right_foot` at its right end too (its foot from there to the end); else that end
    is free. Without `left` only the right end is held. The beam never turns: its pieces keep level, so a piece resting on one support
    stays put and only a piece clear of every foot falls, straight down; alone under
    cutObjects."""
    bottom, top = by - thick / 2, by + thick / 2
    lv.cut_objects.append(rect_node("beam", "plank", x0, x1, bottom, top, order=-6,
                                    components=[body(constraints="FreezeRotation")] +
                                    list(components)))
    lv.sliceable = "beam"
    hang_top = lv.top_y - TOP_SIDE[1] / 2 + 0.05
    ends = [(1, x0 - 0.2, x0 - 0.02, (x0 - 0.2, foot_end), (x0 - 0.2, x0 + 0.4))] if left else []
    if right_foot is not None:
        ends.append((2, x1 + 0.02, x1 + 0.2, (right_foot, x1 + 0.2), (x1 - 0.4, x1 + 0.2)))
    for k, h0, h1, foot, lip in ends:
        lv.grounds.append(rect_node("bracket_%d" % k, "hanger", h0, h1, bottom - 0.25,
                                    hang_top, order=-7))
        lv.grounds.append(rect_node("bracketFoot_%d" % k, "platform", foot[0], foot[1],
                                    bottom - 0.25, bottom - 0.005, order=-7))
        lv.grounds.append(rect_node("bracketLip_%d" % k, "platform", lip[0], lip[1],
                                    top + 0.005, top + 0.3, order=-7))
    lv.top_side = True


def pit_notch(lv, ground, edge, far, thick, notch=0.55, far_notch=False):
    """A pit from `edge` to `far` in the character's way, too wide to walk over, with a notch
    `thick` deep and `notch` wide at its near edge (and with `far_notch` one at its far edge);
    the far ground starts at `far`."""
    lv.ground(-5.5, edge, ground - 6.0, ground)
    lv.ground(edge, edge + notch, ground - 6.0, ground - thick)
    lv.ground(far, 5.5, ground - 6.0, ground)
    bottom_end = far
    if far_notch:
        lv.ground(far - notch, far, ground - 6.0, ground - thick)
        bottom_end = far - notch
    lv.ground(edge + notch, bottom_end, ground - 6.0, ground - 5.0)  # the pit's bottom


def length_level(number, ground=-3.0, edge=-3.0, far=1.4, by=3.0, thick=0.5, toilet_x=4.0,
                 char_x=-4.3, cuts=1):
    """A beam held at its left end hangs over a pit, its free end right over the pit's far
    edge; the pit has a notch at its near edge. Cut to the right length, the free part falls
    into the pit, its near end on the notch and its far end against the far edge, flush with
    the ground: a bridge. Cut longer, the part rests on the bracket's foot; shorter, it misses
    the notch and drops into the pit. With two cuts the beam is held at both ends, reaching on
    over the far ground, and the far edge has a notch too: the second cut, over that notch,
    frees the bridge from the right bracket, whose foot reaches back to the edge. The toilet stands well back from the
    far edge: a man who falls into the pit is pushed against that edge's face, not through it to
    the toilet."""
    assert toilet_x - 1.44 - far > 1.2, "level %d: the toilet is too near the pit" % number
    lv = CutLevel(number, cuts)
    lv.walls()
    cut = edge + 0.25
    pit_notch(lv, ground, edge, far + 0.02, thick, far_notch=cuts == 2)
    if cuts == 1:
        held_beam(lv, edge - 1.4, far, by, thick, edge - 0.05)
    else:
        held_beam(lv, edge - 1.4, far + 1.6, by, thick, edge - 0.05, right_foot=far + 0.07)
    lv.char = (char_x, ground)
    lv.toilet = (toilet_x, ground)
    rise = min(1.0, 4.5 - by)  # the swipes start low enough for the slicer to take them
    lv.hint((cut + 0.1 * rise, by + rise), (cut - 0.1, by - 1.0))
    if cuts == 2:
        # Leaning the other way: the bridge is wider at its foot, so it drops clear of both
        # neighbours.
        lv.hint((far - 0.2 - 0.1 * rise, by + rise), (far - 0.1, by - 1.0))
    return lv


def plug_level(number, cuts=1, ground=-3.5, slot=(-0.4, 1.3), by=2.0, thick=0.5, crate=1.2,
               toilet_x=4.2, char_x=-4.3, bottom=None, margin=0.4):
    """A slot in the ground, too wide to walk over and as deep as the crate and a piece of the
    beam stacked, and over it a crate on a beam held at its left end, its free end just inside
    the slot's far edge. Cut between the slot's near edge and the crate, the free part of the
    beam falls into the slot with the crate on it: the crate plugs the slot flush with the
    ground. Cut further left, the part rests on the ground by the slot with the crate on it, a
    wall; through the crate's feet, the crate tips off it. With two cuts the beam is held at
    both ends too and the crate stands in its middle: only a cut on each side of the crate,
    both over the slot, lets the crate down. `bottom` is the slot bottom's height (by default
    flush: the crate's top meets the ground)."""
    lv = CutLevel(number, cuts)
    lv.walls()
    s0, s1 = slot
    depth = thick + crate
    width = s1 - s0 - margin * cuts  # the crate's
    lv.ground(-5.5, s0, ground - 6.0, ground)
    lv.ground(s1, 5.5, ground - 6.0, ground)
    lv.ground(s0, s1, ground - 6.0, ground - depth if bottom is None else bottom)
    if cuts == 1:
        x1 = s1 - 0.04
        held_beam(lv, max(s0 - 2.6, -5.3), x1, by, thick, s0 - 0.2)
        cx = x1 - 0.02 - width / 2
    else:
        held_beam(lv, max(s0 - 2.2, -5.3), min(s1 + 2.2, 5.3), by, thick, s0 - 0.2,
                  right_foot=s1 + 0.2)
        cx = (s0 + s1) / 2
    lv.stones.append(rect_node("crate", "crate", cx - width / 2, cx + width / 2,
                               by + thick / 2 + 0.005, by + thick / 2 + 0.005 + crate, order=-6,
                               components=[body("Dynamic", 1.0, constraints="FreezeRotation")]))
    lv.char = (char_x, ground)
    lv.toilet = (toilet_x, ground)
    rise = min(1.0, 4.5 - by)
    cut = s0 + (margin - 0.06 * (2 - cuts)) / 2
    lv.hint((cut + 0.1 * rise, by + rise), (cut - 0.1, by - 1.0))
    if cuts == 2:
        cut = s1 - margin / 2
        lv.hint((cut - 0.1 * rise, by + rise), (cut + 0.1, by - 1.0))
    return lv


def switch_cup_level(number, cuts=1, ground=-3.0, cup=(-4.4, -2.4), cup_floor=1.7, by=3.6,
                     thick=0.4, crate=1.0, margin=0.45, gate=(0.5, 1.5), toilet_x=4.2,
                     char_x=-4.3, mirror=False, reach=2.6):
    """A red gate, as high as the screen's middle, stands in the character's way; the switch in
    the side of a cup high over him lowers it into its shaft, flush with the ground. Over the
    cup a crate stands on the free end of a beam held at its right end. Cut between the crate
    and the cup's far rim, the beam's free part drops into the cup with the crate on it, and
    the crate, overhanging the beam's end, touches the switch. Cut further right, the part
    rests on the rim; under the crate, the crate stays on the held part, and the piece alone
    never comes near the switch. With `mirror` the cup is on the right, the beam held at its
    left end. Without `crate` the free part itself has to be short enough to drop into the cup,
    onto the switch lying on its floor. With two cuts there is no crate, the beam is held at both ends
    and the switch lies on the cup's floor: only a cut over each end of the cup lets a piece
    short enough to drop in fall onto it. `reach` is how far the beam without a crate reaches
    on past the cup to its bracket."""
    lv = CutLevel(number, cuts)
    lv.walls()
    g0, g1 = gate
    height = 2 * (ground + 6.0)  # the switch sends the gate's middle to y = -6
    lv.ground(-5.5, g0, ground - 6.0, ground)
    lv.ground(g1, 5.5, ground - 6.0, ground)
    lv.ground(g0, g1, ground - height - 2.0, ground - height)  # the shaft's bottom
    lv.gadgets.append(rect_node("redKuai", "redBlock", g0, g1, ground, ground + height,
                                order=-6))
    c0, c1 = cup
    lv.ground(c0 - 0.2, c1 + 0.2, cup_floor - 0.3, cup_floor, art="platform")
    # A piece resting on a rim holds the crate clear of the switch.
    rim = cup_floor + thick + (crate if cuts == 1 and crate else 0.4) + 0.2
    for a, b in ((c0 - 0.2, c0), (c1, c1 + 0.2)):
        lv.ground(a, b, cup_floor, rim, art="platform")
    assert by - thick / 2 > rim + 0.05, "level %d: the beam lies on the cup" % number
    assert cup_floor - 0.3 > ground + BODY_TOP + 0.2, "level %d: the cup is too low" % number
    def floor_switch():
        # The switch lies on the cup's floor; whatever drops into the cup presses it.
        k = (c1 - c0) / 1.6
        return n("switch", [sprite("redBtn", -6), box((1.5, 0.5), (0, 0.3), trigger=True),
                            {"type": "pveLev5_Switch"}],
                 pos=(r3((c0 + c1) / 2), cup_floor), scale=[r3(k), r3(k), 1])

    if cuts == 1 and crate:
        # Turned to point into the cup, at 0.6 of its size (the box is given before both); its
        # trigger reaches from the cup's near wall 0.3 into the cup, where no piece of the beam
        # comes. The crate overhangs the beam's free end, so that only the crate passes it.
        k = 0.6
        low = cup_floor + thick + 0.2
        wall, turn, side = (c1, 90, -1) if mirror else (c0, -90, 1)
        switch = n("switch", [sprite("redBtn", -6),
                              box((r3((rim - 0.15 - low) / k), r3(0.3 / k)), (0, r3(0.15 / k)),
                                  trigger=True),
                              {"type": "pveLev5_Switch"}],
                   pos=(r3(wall), r3((low + rim - 0.15) / 2)), scale=[k, k, 1])
        switch["rotation"] = turn
        width = c1 - c0 - 0.05 - margin
        if mirror:  # held at its left end, the crate at its right
            x1 = c1 - 0.4
            held_beam(lv, max(c0 - 2.6, g1 + 0.4), x1, by, thick, c0 - 0.4)
            cx = c1 - 0.05 - width / 2
        else:
            x0 = c0 + 0.4
            held_beam(lv, x0, min(c1 + 2.6, g0 - 0.4), by, thick, None, right_foot=c1 + 0.4,
                      left=False)
            cx = c0 + 0.05 + width / 2
        cut = cx + side * (width / 2 + margin / 2)
        lv.stones.append(rect_node("crate", "crate", cx - width / 2, cx + width / 2,
                                   by + thick / 2 + 0.005, by + thick / 2 + 0.005 + crate,
                                   order=-6, components=[body("Dynamic", 1.0,
                                                              constraints="FreezeRotation")]))
    elif cuts == 1:
        # No crate: the free part itself must be short enough to drop into the cup.
        switch = floor_switch()
        x0 = c0 + 0.05
        held_beam(lv, x0, min(c1 + reach, g0 - 0.4), by, thick, None, right_foot=c1 + 0.4,
                  left=False)
        cut = (x0 + c1) / 2
    else:
        switch = floor_switch()
        held_beam(lv, c0 - 1.4, min(c1 + 1.4, g0 - 0.4), by, thick, c0 - 0.4,
                  right_foot=c1 + 0.4)
    lv.gadgets.append(n("switchBase", [], [switch]))
    lv.char = (char_x, ground)
    lv.toilet = (toilet_x, ground)
    rise = min(1.0, 4.5 - by)
    if cuts == 2:
        cut = c0 + margin / 2
        lv.hint((cut + 0.1 * rise, by + rise), (cut - 0.1, by - 1.0))
        cut = c1 - margin / 2
    # Leaning so that the free part is wider at its foot: it drops clear of the part held.
    lean = -1 if mirror else 1
    lv.hint((cut - lean * 0.1 * rise, by + rise), (cut + lean * 0.1, by - 1.0))
    return lv


# --- gadgets -------------------------------------------------------------------------------------

def gadget(name, art, x, y, scale=1.0, components=(), children=(), tag=None, active=True,
           order=-6):
    return n(name, [sprite(art, order)] + list(components), list(children), pos=(x, y),
             scale=[scale, scale, 1], tag=tag, active=active)


def moving_blocks(lv, left, right):
    """The blocks "moveKuaiLeft" and "moveKuaiRight" (static boxes the opening moves carry)."""
    for name, (x, y) in (("moveKuaiLeft", left), ("moveKuaiRight", right)):
        lv.gadgets.append(gadget(name, "movingBlock", x, y, components=[box((2.4, 0.8))]))


def wheel(lv, x, y, hand=None):
    """The wheel "huaLun/lunZi" (tag "dragObj"), a static circle the player drags sideways; a
    press on it reaches the controller through its MouseDownControl."""
    lunzi = n("lunZi", [sprite("wheel", -5), {"type": "CircleCollider2D", "radius": 1.05},
                        {"type": "MouseDownControl"}], pos=(x, y), tag="dragObj",
              scale=[1.05, 1.05, 1])
    lv.gadgets.append(n("huaLun", [], [lunzi]))
    if hand:
        lv.gadgets.append(n("teachHuaLun", [], [
            n("hand1", [sprite("hand", 30)], pos=hand, scale=[0.8, 0.8, 1])], active=False))


def shaft_level(number, shelf_y=1.0, wheel_x=1.6, wheel_y=-3.0, floor=-7.0, hand=None,
                drag_to=None):
    """The character on a plank over a shaft down to the toilet; the wheel plugs the shaft:
    dragged out of it first, then the plank cut, the character drops into the toilet."""
    lv = CutLevel(number, 1)
    lv.walls()
    half = 1.5
    x0, x1 = wheel_x - half, wheel_x + half
    plank_bottom = shelf_y - PLANK_THICKNESS
    lv.ground(-5.5, 5.5, floor - 2.0, floor)
    lv.ground(x0 - 0.4, x0, floor + 1.6, plank_bottom)              # shaft walls
    lv.ground(x1, x1 + 0.4, floor + 1.6, plank_bottom)
    lv.ground(x1 + 0.4, 5.5, plank_bottom - 0.6, min(shelf_y + 5.5, 6.8))  # closed to the right
    lv.trapdoor(x0 - 0.4, x1 + 0.4, shelf_y)
    lv.char = (x0 + 0.5, shelf_y)
    lv.toilet = (wheel_x, floor)
    wheel(lv, wheel_x, wheel_y, hand)
    lv.hint((wheel_x, wheel_y), (drag_to, wheel_y))
    lv.drags = 1
    hx = x0 + 2.3
    lv.hint((hx - 0.5, shelf_y + 1.0), (hx + 0.5, shelf_y - 1.2))
    return lv


def plugged_shaft(lv, wheel_x, wheel_y, floor, wall_top, drag_to, half=1.5):
    """A shaft from `wall_top` down to the toilet at wheel_x, plugged by the wheel: the hint
    drags the wheel out to `drag_to` before it cuts."""
    x0, x1 = wheel_x - half, wheel_x + half
    lv.ground(x0 - 0.4, x0, floor + 1.6, wall_top, art="pillar")
    lv.ground(x1, x1 + 0.4, floor + 1.6, wall_top, art="pillar")
    wheel(lv, wheel_x, wheel_y)
    lv.hints.insert(0, ((r3(wheel_x), r3(wheel_y)), (r3(drag_to), r3(wheel_y))))
    lv.drags = 1


def level25():
    """The crate over the slot, the beam held at both ends, and between them the wheel, hung
    in the way the crate would fall: drag the wheel out, then cut either side of the crate."""
    lv = plug_level(25, cuts=2, ground=-3.5, slot=(-2.4, 2.0), by=3.6, crate=1.2, margin=0.9,
                    toilet_x=4.5)
    wx, wy = -0.2, 1.75
    wheel(lv, wx, wy)
    lv.hints.insert(0, ((wx, wy), (r3(wx + 2.5), wy)))
    lv.drags = 1
    return lv


def level30():
    """The hung shelf over a shaft the wheel plugs: drag it out, then a leaning cut."""
    lv = arch_level(30, top=0.2, x0=-0.6, x1=4.4, c=2.4, cut=1.2, lean=-0.5, floor=-6.6,
                    toilet_x=1.6)
    plugged_shaft(lv, 1.6, -3.4, -6.6, -0.9, -3.0)
    return lv


def key_and_bar(lv, key_x, bar_x, ground, key_height=1.2):
    """The key (its collider is enabled when the walk starts) and the bar "bangZi" it opens;
    the key's middle stands `key_height` over the ground."""
    lv.gadgets.append(gadget("key", "key", key_x, ground + key_height,
                             components=[box((1.6, 1.0), trigger=True, enabled=False)]))
    lv.gadgets.append(rect_node("bangZi", "plank", bar_x - 0.25, bar_x + 0.25, ground,
                                ground + 4.6, order=-6))


# --- the levels ----------------------------------------------------------------------------------

def level3():
    # The plank low enough that the character's head keeps clear of the cut counter, just over
    # the moving blocks' way (their top at y 0.844): a thin plank on thin supports.
    lv = trapdoor_level(3, shelf=1.45, char_x=-0.7, thickness=0.35, ledge=0.2, post=0.2,
                        swipe_below=0.6)
    moving_blocks(lv, (-1.3, 0.464), (1.3, 0.464))
    return lv


def level5():
    """A crate stands on a shelf over the switch; cut, it drops onto the switch and the switch
    lowers the red block into the pit."""
    ground = -5.0
    lv = CutLevel(5, 1)
    lv.walls()
    lv.ground(-5.5, -2.3, ground - 3.0, ground)
    lv.ground(2.3, 5.5, ground - 3.0, ground - 0.05)
    lv.ground(-5.5, 5.5, -11.0, ground - 3.0)
    lv.ground(2.2, 5.5, 1.0, 1.6, art="platform")                    # the switch's shelf
    switch = n("switch", [sprite("redBtn", -6), box((1.5, 0.5), (0, 0.3), trigger=True),
                          {"type": "pveLev5_Switch"}], pos=(3.8, 1.6))
    lv.gadgets.append(n("switchBase", [], [switch]))
    # The red block stands in the pit, 2 units above the grounds; lowered to a centre at
    # y = -6 it fills the pit flush with them.
    lv.gadgets.append(rect_node("redKuai", "redBlock", -2.2, 2.2, ground, ground + 2.0,
                                order=-6))
    lv.shelf(2.6, 5.2, 3.3)
    lv.crate(3.9, 3.305, size=1.4)
    lv.char = (-4.0, ground)
    lv.toilet = (4.1, ground - 0.05)
    lv.hint((2.95, 4.2), (4.3, 2.5))
    return lv


def level8():
    """The shelf drops the character on the floor left of the bar; walking right it takes the
    key, the bar opens and the way to the toilet is free."""
    lv = arch_level(8, top=0.4, x0=-4.4, x1=-0.4, c=-2.4, cut=-1.3, floor=-6.0, toilet_x=4.3)
    key_and_bar(lv, 0.8, 2.4, -6.0)
    return lv


def level12():
    lv = arch_level(12, top=0.2, x0=-1.0, x1=3.0, c=1.0, cut=-0.1, lean=-0.5, floor=-6.2)
    lv.gadgets.append(gadget("chiLun", "gear", -3.6, -3.6, components=[{"type": "level12ChiLun"}]))
    return lv


def level20():
    """A beam held at its left end by a bracket hangs over the floor; cut, the free part falls
    onto the turn-right marker, which carries it over the pit in the character's way, too wide
    to walk over: the piece's near end lands on the notch of the pit's near edge and its far end
    meets the far edge, flush with the ground, a bridge. The beam never turns, so its pieces keep
    level and a piece resting on one support stays put: only a cut right of the bracket's foot
    lets the free part fall, and only a cut near the hint's leaves it long enough to reach the
    notch (a piece keeps the beam's node, so the turn carries the beam's middle to
    (-1.66, -3.149) and the piece lies where it lay on the beam beside it)."""
    tx, ty = -1.66, -3.149  # where the turn leaves the beam's middle
    thick = 0.5
    ground = ty + thick / 2
    bx, by, half = 2.3, 3.0, 2.86   # the beam: middle and half length
    cut = bx - 1.34                 # where the hint cuts the beam's middle
    far = tx + half                 # the right end of a piece when the turn leaves it
    near = tx + cut - bx            # the left end of the hint's piece then
    lv = CutLevel(20, 1)
    lv.walls()
    pit_notch(lv, ground, near - 0.3, far + 0.02, thick, notch=0.65)
    held_beam(lv, bx - half, bx + half, by, thick, cut - 0.35,
              components=[{"type": "CutObject"}])
    x1 = bx + half
    # Narrow and under the beam's free end, so that every falling part of it lands there.
    lv.gadgets.append(gadget("turnRight", "platform", x1 - 0.8, 1.6, 0.25, [box((4.0, 0.8))],
                             tag="turnRight"))
    lv.gadgets.append(gadget("turnLeft", "platform", -2.0, 2.6, 0.4, [box((4.0, 0.8))],
                             tag="turnLeft"))
    lv.gadgets.append(n("stopTurnRight", [box((1.2, 1.2), trigger=True),
                                          {"type": "level20StopTurnRight"}], pos=(-4.2, 3.0)))
    lv.gadgets.append(n("zhuanZis", [], [
        gadget("zhuanZi_up", "plank", -4.0, 4.3, 0.5, [box((4.0, 0.5))]),
        gadget("zhuanZi_down", "plank", -1.9, 4.3, 0.5, [box((4.0, 0.5))]),
    ]))
    lv.char = (-4.3, ground)
    lv.toilet = (3.9, ground)
    lv.hint((cut + 0.3, by + 1.0), (cut - 0.3, by - 1.0))
    return lv


def level24():
    """The moving blocks sweep through where the character waits. The left one starts low at
    the right and runs up to the left (to (-5, 4) in 6 s, then back): about 3 s in it reaches
    the character and shoves a man still on the plank off its left end into the well by the
    left wall, from where he never reaches the toilet; the hint has dropped him by then (cut
    2.7 s in he still drops, 3.3 s in he is shoved). The right one runs along the plank to the
    right, where an uncut walk meets it."""
    lv = clamp_level(24, top=-0.2, c=-0.8, floor=-6.2, span=(-3.6, 5.5), well=True)
    moving_blocks(lv, (6.2, 0.6), (1.5, 2.6))
    return lv


def spring_step(lv, spring_x, floor, step_x, step, name="tanHuang_1"):
    """A spring fixed on the floor in front of a step too high to walk up, the toilet on the
    step: walking into the spring throws the character up onto it."""
    lv.ground(step_x, 5.5, floor - 0.5, floor + step)
    lv.spring(name, spring_x, floor, parent=lv.gadgets)
    lv.toilet = (r3(min((step_x + 5.5) / 2 + 0.3, 4.3)), floor + step)


def level27():
    """The clamped plank, its right end on a hanging pillar, drops the character on the floor;
    it walks under the pillar into the spring, which throws it onto the high step with the
    toilet."""
    lv = clamp_level(27, top=0.4, c=-2.25, floor=-6.0, span=(-5.5, 1.0), hung=True)
    spring_step(lv, 2.2, -6.0, 3.4, 3.6)
    return lv


def level31():
    """The hung shelf drops the character in front of the spring; thrown, it touches the key
    in flight and the bar on the step opens."""
    lv = arch_level(31, top=-0.4, x0=-4.4, x1=-0.4, c=-2.4, cut=-1.3, floor=-6.4)
    spring_step(lv, 0.6, -6.4, 2.0, 2.6, name="tanHuang_2")
    key_and_bar(lv, 2.4, 3.2, -3.8, key_height=2.0)
    return lv


def level28():
    """Turning gears on the floor either side of the drop; the falling plank keeps clear."""
    lv = clamp_level(28, top=0.0, c=-1.0, floor=-5.0)
    for name, x in (("chiLun_Shun", -4.2), ("chiLun_Ni", 4.0)):
        lv.gadgets.append(gadget(name, "gear", x, -3.2,
                                 components=[{"type": "CircleCollider2D", "radius": 1.2},
                                             {"type": "chiLun_Level28"}]))
    return lv


def level35():
    """The clamped plank between a hanging pillar and the right wall, a gear turning on the
    floor under the pillar: it flings the falling piece and the character if they touch it."""
    lv = clamp_level(35, top=-0.3, c=1.6, floor=-6.2, span=(-2.4, 5.5), hung=True, gap=1.0)
    lv.gadgets.append(gadget("chiLun_Ni", "gear", -2.6, -4.8,
                             components=[{"type": "CircleCollider2D", "radius": 1.2},
                                         {"type": "chiLun_Level28"}]))
    return lv


SWING_ROPE = 4.4  # from a swing's pivot down to the middle of its seat


def level29():
    """Two swings hang from above the screen either side of the character on ropes twice the
    picture's length, drawn far out (40 degrees); each swings in to 3 degrees past the vertical
    in 2.5 s and back. The long ropes make the seats fast near the vertical: the left one
    reaches a unit into his side and catches the top of his head only in the last half second
    before 2.5 s, the right one passes just over it. A man still standing on the plank then is
    shoved right onto the piece the right cut leaves held, and he never drops; one already
    falling (the hint started up to about 1.2 s late) is below the seat before it shoves him
    far."""
    c, top = 0.0, 0.0
    lv = clamp_level(29, top=top, c=c, floor=-6.4)
    stretch = 2.0  # the ropes' length over the picture's
    rope = SWING_ROPE * stretch
    half_body = BODY_SIZE[0] * CHARACTER_SCALE / 2
    head = top + BODY_TOP
    # Each seat's middle height, and how far into the character's side it reaches at 3 degrees.
    for name, side, start, seat_y, into in (("qianQiu_1", -1, -40, head - 0.1, 1.0),
                                            ("qianQiu_2", 1, 40, head + 0.3, 0.6)):
        pivot_y = r3(seat_y + rope * math.cos(math.radians(3)))
        x = r3(c + side * (half_body - into + 1.1 + rope * math.sin(math.radians(3))))
        node = gadget(name, "swing", x, pivot_y,
                      components=[box((2.2, 0.3 / stretch), (0, -SWING_ROPE))])
        node["scale"] = [1, stretch, 1]
        node["rotation"] = start
        lv.gadgets.append(node)
    return lv


def level33():
    """The spring hangs still under the rope's end; the falling rope releases it."""
    ground = -6.0
    lv = CutLevel(33, 1)
    lv.walls()
    lv.ground(-5.5, 5.5, ground - 2.0, ground)
    lv.ground(2.0, 5.5, ground - 0.5, -2.0)
    lv.top_y = 4.6
    lv.rope(-0.7, 3.9, solid=True)  # over the spring's right side: its piece falls off it
    lv.spring("tanHuang_1", -1.2, 2.6, parent=lv.gadgets,
              components=[{"type": "Level33_tanHuang"}])
    lv.gadgets[-1]["components"][2] = body("Static", 1.0)
    lv.char = (-4.3, ground)
    lv.toilet = (4.0, -2.0)
    lv.hint((-1.6, 4.15), (0.3, 4.15))
    return lv


def level34():
    """The crate "upSum" stands on a shelf; cut under its middle, it drops through the button's
    catch (the trigger that ends the cutting) onto the red button: the cutting ends at once,
    whatever cuts are left, and the red block slides into the pit."""
    ground = -3.5
    lv = CutLevel(34, 3)
    lv.walls()
    lv.ground(-5.5, -2.3, ground - 5.0, ground)
    lv.ground(2.3, 5.5, ground - 5.0, ground - 0.05)
    lv.ground(-5.5, 5.5, -11.0, ground - 5.0)
    lv.ground(-5.5, -2.8, 1.0, 1.6, art="platform")
    btn = n("redBtn_1", [sprite("redBtn", -6), box((1.5, 0.6), (0, 0.3)), body(),
                         {"type": "ObjOnCollider", "collEnterRigidbodyType": "Static"}],
            pos=(-4.1, 1.6))
    lv.gadgets.append(n("btns", [], [btn]))
    red = rect_node("redKuai_1", "redBlock", 2.6, 7.0, 3.0, 5.0, order=-6,
                    components=[{"type": "RedKuaiMove", "enabled": False}])
    red["components"][-1]["tarLocalPos"] = [0.0, ground - 1.0, 0]
    lv.gadgets.append(n("redKuais", [], [red]))
    # The button's catch: the crate falling through it onto the button ends the cutting.
    lv.gadgets.append(n("onTrier", [box((1.6, 0.8), trigger=True), {"type": "Level34_OnTrier"}],
                        pos=(-4.1, 2.2)))
    lv.shelf(-5.4, -2.8, 4.05)
    lv.crate(-4.1, 4.055, name="upSum", size=1.2)
    lv.char = (-4.2, ground)
    lv.toilet = (4.1, ground - 0.05)
    # Through the shelf under the crate's middle: both halves tip away and it drops between.
    lv.hint((-3.22, 4.75), (-4.77, 3.25))
    lv.ends_early = True
    return lv


def levels():
    out = {
        1: trapdoor_level(1),
        2: bridge_level(2),
        3: level3(),
        4: spring_level(4, step=2.0),
        5: level5(),
        6: arch_level(6, top=0.4, x0=-2.6, x1=1.4, c=-0.8),
        7: length_level(7, ground=-5.0, edge=-3.4, far=1.2, by=2.2, toilet_x=4.0, char_x=-4.4,
                        cuts=2),
        8: level8(),
        9: length_level(9, ground=-4.5, edge=-2.8, far=1.0, by=2.4),
        10: arch_level(10, top=0.0, x0=-1.2, x1=2.8, c=0.6, floor=-6.4),
        11: length_level(11, ground=-3.5, edge=-3.2, far=1.0, toilet_x=4.2),
        12: level12(),
        13: plug_level(13, cuts=2, ground=-3.5, slot=(-2.8, 1.6), by=1.8, crate=2.0, toilet_x=4.4,
                        margin=0.9),
        14: switch_cup_level(14),
        15: switch_cup_level(15, ground=-3.5, cup=(-2.0, -1.4), cup_floor=1.2, by=3.0, crate=None,
                             gate=(1.8, 2.8), toilet_x=4.3, reach=1.0),
        16: shaft_level(16, hand=(1.6, -3.7), drag_to=-2.4),
        17: length_level(17, ground=-4.0, edge=-3.3, far=1.4, by=2.6, toilet_x=4.1, cuts=2),
        18: length_level(18, ground=-1.2, edge=-3.0, far=1.3, by=3.8, toilet_x=4.2, char_x=-4.4),
        19: plug_level(19, ground=-3.5, slot=(-2.7, 1.7), by=1.8, crate=2.0, margin=0.5, toilet_x=4.4),
        20: level20(),
        21: arch_level(21, top=0.2, x0=-4.6, x1=0.4, c=-1.2, cut=-2.4, floor=-6.6),
        22: length_level(22, ground=-2.6, edge=-3.1, far=1.6, by=3.6, toilet_x=4.4, cuts=2),
        23: switch_cup_level(23, cup=(2.4, 4.4), gate=(-0.6, 0.4), mirror=True),
        24: level24(),
        25: level25(),
        26: length_level(26, ground=-2.0, edge=-2.6, far=1.4, by=3.4, toilet_x=4.4, char_x=-4.2),
        27: level27(),
        28: level28(),
        29: level29(),
        30: level30(),
        31: level31(),
        32: switch_cup_level(32, cuts=2, ground=-4.0, cup=(-1.6, -0.2), cup_floor=1.2, by=2.8,
                             margin=0.5, gate=(1.6, 2.6)),
        33: level33(),
        34: level34(),
        35: level35(),
    }
    assert sorted(out) == list(range(1, LEVEL_COUNT + 1))
    return [out[k] for k in sorted(out)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for lv in levels():
        with open(os.path.join(OUT, "Level%d.json" % lv.number), "w", encoding="utf-8") as f:
            json.dump(lv.build(), f, ensure_ascii=False, indent=1)
            f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

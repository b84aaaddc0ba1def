#!/usr/bin/env python3
"""Writes the game's skeleton files, content/skeletons/<name>.skel.json, in the engine's skeleton
JSON form (engine/anim/skeleton_data.h).

Run by hand after changing the character rig, a part sprite or a motion below, and commit the
output:

    python3 tools/skelgen/skelgen.py            # writes into content/skeletons
    python3 tools/skelgen/skelgen.py --out DIR  # writes elsewhere (to compare)

Inputs: content/art/characters/rig.json (bones, joints in world units, draw order, the part each
bone carries and where its joint sits in the part picture) and, for every sprite used, its SVG
(pixel size) and its .png.meta (pivot, pixels per unit; defaults [0.5, 0.5] and 100). Sprites are
looked up under content/art and content/skeletons/art.

Units are world units at node scale 1: a character stands about 5.3 units tall with its feet at
the node origin, and every effect is drawn around a character of that size standing at its origin.
Motions are sampled from smooth functions into linear keys, so the output is plain data and the
same on every run (effects scatter their pieces with a fixed seed).
"""
import argparse
import json
import math
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "content", "art")
OWN_ART = os.path.join(ROOT, "content", "skeletons", "art")
SKIN_IDS = range(1, 8)
MOOD_HEADS = ("headJoy", "headSad")
TAU = 2 * math.pi


def fail(message):
    sys.exit("skelgen: " + message)


# ---------------------------------------------------------------- sprites


class SpriteInfo:
    def __init__(self, name, width, height, pivot, ppu):
        self.name, self.width, self.height, self.pivot, self.ppu = name, width, height, pivot, ppu


def index_sprites():
    """Sprite name -> SVG path for every SVG under the two art folders."""
    found = {}
    for base in (ART, OWN_ART):
        for folder, _, files in os.walk(base):
            for f in files:
                if f.endswith(".svg"):
                    name = f[:-4]
                    if name in found:
                        fail("sprite %s exists twice: %s and %s" % (name, found[name], folder))
                    found[name] = os.path.join(folder, f)
    return found


SPRITES = index_sprites()


def sprite(name):
    path = SPRITES.get(name)
    if path is None:
        fail("no SVG for sprite " + name)
    with open(path, encoding="utf-8") as f:
        head = f.read(400)
    m = re.search(r'width="(\d+(?:\.\d+)?)"\s+height="(\d+(?:\.\d+)?)"', head)
    if not m:
        fail("no width and height in " + path)
    pivot, ppu = [0.5, 0.5], 100.0
    meta = path[:-4] + ".png.meta"
    if os.path.exists(meta):
        with open(meta, encoding="utf-8") as f:
            data = json.load(f)
        pivot = data.get("pivot", pivot)
        ppu = float(data.get("pixelsPerUnit", ppu))
    return SpriteInfo(name, float(m.group(1)), float(m.group(2)), pivot, ppu)


# ---------------------------------------------------------------- curves


def r(v, digits=4):
    v = round(v, digits)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def times(duration, steps):
    return [duration * i / steps for i in range(steps + 1)]


def rotate_keys(fn, duration, steps):
    """fn(u) for u in 0..1 -> degrees."""
    return [{"time": r(t), "angle": r(fn(t / duration), 2)} for t in times(duration, steps)]


def xy_keys(fn, duration, steps, start=0.0):
    """fn(u) -> (x, y) for u in 0..1 over [start, start + duration]."""
    out = []
    for t in times(duration, steps):
        x, y = fn(t / duration)
        out.append({"time": r(start + t), "x": r(x), "y": r(y)})
    return out


def keys(pairs, kind):
    """[(time, value)] -> keys; kind "angle" takes a number, "xy" a pair, "color" a colour."""
    out = []
    for t, v in pairs:
        k = {"time": r(t)}
        if kind == "angle":
            k["angle"] = r(v, 2)
        elif kind == "xy":
            k["x"], k["y"] = r(v[0]), r(v[1])
        else:
            k["color"] = v
        out.append(k)
    return out


def alpha_color(a):
    return "#ffffff%02x" % max(0, min(255, int(round(a * 255))))


def fade(points):
    """[(time, alpha)] -> colour keys."""
    return keys([(t, alpha_color(a)) for t, a in points], "color")


def show(points):
    """[(time, attachment or None)] -> attachment keys."""
    return [{"time": r(t), "name": n} for t, n in points]


def ease_out(u):
    return 1 - (1 - u) * (1 - u)


def smooth(u):
    return u * u * (3 - 2 * u)


class Animation:
    def __init__(self, duration):
        self.duration = duration
        self.bones = {}
        self.slots = {}

    def bone(self, name, kind, curve):
        self.bones.setdefault(name, {})[kind] = curve

    def slot(self, name, kind, curve):
        self.slots.setdefault(name, {})[kind] = curve

    def json(self):
        out = {"duration": r(self.duration)}
        if self.bones:
            out["bones"] = self.bones
        if self.slots:
            out["slots"] = self.slots
        return out


class Skeleton:
    def __init__(self):
        self.bones, self.slots, self.skins, self.animations = [], [], {}, {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, scale=(1.0, 1.0)):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x or y:
            b["x"], b["y"] = r(x), r(y)
        if rotation:
            b["rotation"] = r(rotation, 2)
        if scale != (1.0, 1.0):
            b["scaleX"], b["scaleY"] = r(scale[0]), r(scale[1])
        self.bones.append(b)

    def slot(self, name, bone, attachment=None, sprite_name=None, skin="default"):
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        self.slots.append(s)
        if attachment and sprite_name:
            self.entry(skin, name, attachment, {"sprite": sprite_name})

    def entry(self, skin, slot, attachment, value):
        sprite(value["sprite"])  # stops when the sprite does not exist
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = value

    def json(self):
        return {
            "bones": self.bones,
            "slots": self.slots,
            "skins": self.skins,
            "animations": {n: a.json() for n, a in self.animations.items()},
        }


# ---------------------------------------------------------------- characters


def load_rig():
    with open(os.path.join(ART, "characters", "rig.json"), encoding="utf-8") as f:
        rig = json.load(f)
    names = set()
    for b in rig["bones"]:
        if b["parent"] is not None and b["parent"] not in names:
            fail("rig bone %s comes before its parent" % b["name"])
        names.add(b["name"])
    return rig


def part_entry(rig, part, sprite_name):
    """The skin entry that puts the joint of a part picture on its bone's origin.

    rig.json says where the joint is in the drawn part (size and pivot without the empty border);
    the PNG pivot of the meta file may sit elsewhere, so the sprite is shifted by the difference.
    """
    info = sprite(sprite_name)
    drawn = rig["sprites"][part]
    (dw, dh), (px, py) = drawn["size"], drawn["pivot"]
    bx, by = (info.width - dw) / 2, (info.height - dh) / 2
    jx = (px * dw + bx - info.pivot[0] * info.width) / info.ppu
    jy = (py * dh + by - info.pivot[1] * info.height) / info.ppu
    entry = {"sprite": sprite_name}
    if r(jx, 3) or r(jy, 3):
        entry["x"], entry["y"] = r(-jx, 3), r(-jy, 3)
    return entry


def slot_name(rig, bone):
    part = bone["sprite"]
    shared = sum(1 for b in rig["bones"] if b.get("sprite") == part) > 1
    return bone["name"] if shared else part


def character_skeleton(rig, skins, head="head"):
    """Bones and slots of the rig. `skins` maps skin names to skin ids; `head` is the setup head."""
    sk = Skeleton()
    for b in rig["bones"]:
        sk.bone(b["name"], b["parent"], b.get("x", 0), b.get("y", 0))
    carriers = sorted((b for b in rig["bones"] if "sprite" in b), key=lambda b: b["order"])
    for b in carriers:
        part = b["sprite"]
        sk.slot(slot_name(rig, b), b["name"], head if part == "head" else part)
    for skin, sid in skins.items():
        for b in carriers:
            part = b["sprite"]
            slot = slot_name(rig, b)
            parts = (part,) + (MOOD_HEADS if part == "head" else ())
            for p in parts:
                # The mood heads share the head's joint.
                sk.entry(skin, slot, p, part_entry(rig, part, "skin%d_%s" % (sid, p)))
    return sk


def idle(duration=1.5):
    """Standing: breathing lifts head and shoulders, the head and arms sway a little."""
    a = Animation(duration)
    n = 12
    breath = lambda u: math.sin(math.pi * u) ** 2  # 0 -> 1 -> 0
    a.bone("neck", "translate", xy_keys(lambda u: (0, 0.05 * breath(u)), duration, n))
    a.bone("neck", "rotate", rotate_keys(lambda u: 3 * math.sin(TAU * u), duration, n))
    for side, sign in (("Front", 1), ("Back", -1)):
        a.bone("upperArm" + side, "translate",
               xy_keys(lambda u: (0, 0.035 * breath(u)), duration, n))
        a.bone("upperArm" + side, "rotate",
               rotate_keys(lambda u, s=sign: s * (2 + 3 * math.sin(TAU * u)), duration, n))
        a.bone("lowerArm" + side, "rotate",
               rotate_keys(lambda u, s=sign: s * (3 + 3 * math.sin(TAU * u - 0.6)), duration, n))
    return a


def foot_corners(rig):
    """Bottom corners of the drawn leg relative to the hip joint, in units (x, y)."""
    drawn = rig["sprites"]["leg"]
    (w, h), (px, py) = drawn["size"], drawn["pivot"]
    ppu = float(rig.get("pixelsPerUnit", 100))
    return [(-px * w / ppu, -py * h / ppu), ((1 - px) * w / ppu, -py * h / ppu)]


def walk(rig, duration=0.6):
    """One stride each way: legs swing from the hip, arms swing against them, and the hip rides
    on whichever heel or toe is lowest so that the feet neither sink into nor leave the ground."""
    a = Animation(duration)
    n = 16
    swing = 24.0
    hip = next(b for b in rig["bones"] if b["name"] == "hip")
    height = float(hip["y"])  # hip above the feet
    corners = foot_corners(rig)
    theta = lambda u: swing * math.sin(TAU * u)

    def lowest(u):
        low = 0.0
        for angle in (theta(u), -theta(u)):
            rad = math.radians(angle)
            for x, y in corners:
                low = min(low, x * math.sin(rad) + y * math.cos(rad))
        return low

    a.bone("legFront", "rotate", rotate_keys(lambda u: theta(u), duration, n))
    a.bone("legBack", "rotate", rotate_keys(lambda u: -theta(u), duration, n))
    a.bone("hip", "translate", xy_keys(lambda u: (0, -lowest(u) - height), duration, n))
    # Seen walking, the hips and shoulders close in under the front-facing body, so that the
    # limbs scissor past each other instead of splaying apart.
    for name, shift in (("legFront", -0.17), ("legBack", 0.17), ("upperArmFront", -0.3),
                        ("upperArmBack", 0.3)):
        a.bone(name, "translate", [{"time": 0, "x": shift, "y": 0}])
    a.bone("upperArmFront", "rotate", rotate_keys(lambda u: -0.8 * theta(u), duration, n))
    a.bone("upperArmBack", "rotate", rotate_keys(lambda u: 0.8 * theta(u), duration, n))
    a.bone("lowerArmFront", "rotate", rotate_keys(lambda u: 14 - 0.5 * theta(u), duration, n))
    a.bone("lowerArmBack", "rotate", rotate_keys(lambda u: -14 + 0.5 * theta(u), duration, n))
    a.bone("neck", "rotate", rotate_keys(lambda u: 2.5 * math.sin(2 * TAU * u), duration, n))
    return a


def character(rig, sid):
    sk = character_skeleton(rig, {"default": sid})
    sk.animations["daiji"] = idle()
    sk.animations["yidong"] = walk(rig)
    return sk


# ---------------------------------------------------------------- effects

BODY = 2.6  # height of a standing character's middle


def pop_scale(points):
    """[(time, scale)] -> uniform scale keys."""
    return keys([(t, (s, s)) for t, s in points], "xy")


def fight():
    """Two characters met: a dust cloud pops up and boils, fists punch out of it, impact bursts
    flash and dizzy stars circle above; everything shrinks away at the end."""
    d = 1.5
    a = Animation(d)
    sk = Skeleton()
    sk.bone("root")
    sk.bone("center", "root", 0, BODY)
    sk.bone("cloud", "center", 0, 0, 0, (1.5, 1.5))
    fists = [(15, 0.18), (165, 0.26), (-35, 0.38), (200, 0.48), (50, 0.6), (-150, 0.68),
             (-10, 0.8), (140, 0.88), (25, 1.0), (195, 1.06)]
    for i, (angle, start) in enumerate(fists):
        rad = math.radians(angle)
        ex, ey = 2.3 * math.cos(rad), 1.6 * math.sin(rad)
        flip = (1.0, -1.0) if math.cos(rad) < 0 else (1.0, 1.0)
        name = "fist%d" % (i + 1)
        sk.bone(name, "center", ex, ey, angle, (1.4 * flip[0], 1.4 * flip[1]))
        sk.slot(name, name, None)
        sk.entry("default", name, "fist", {"sprite": "fight_fist"})
        out = lambda u, c=math.cos(rad), s=math.sin(rad): (
            0.9 * c * math.sin(math.pi * u), 0.9 * s * math.sin(math.pi * u))
        a.bone(name, "translate",
               [{"time": 0, "x": 0, "y": 0}] + xy_keys(out, 0.26, 4, start))
        a.slot(name, "attachment", show([(0, None), (start, "fist"), (start + 0.26, None)]))
    sk.slot("cloud", "cloud", "cloud", "fight_cloud")
    wobble = [(0, 0.15), (0.12, 1.18), (0.2, 0.95)]
    t = 0.2
    while t < 1.2:
        t += 0.1
        wobble.append((t, 1.06 if int(round(t * 10)) % 2 else 0.97))
    wobble += [(1.3, 1.05), (1.5, 0.2)]
    a.bone("cloud", "scale", pop_scale(wobble))
    a.bone("cloud", "translate", keys(
        [(i * 0.1, (0.08 * ((-1) ** i) if 0 < i < 13 else 0, 0)) for i in range(16)], "xy"))
    a.slot("cloud", "color", fade([(0, 1), (1.3, 1), (1.5, 0)]))
    for i, (x, y, on) in enumerate([(-1.5, 1.1, [0.12, 0.72]), (1.6, -0.5, [0.42, 1.02]),
                                   (0.3, 1.6, [0.9])]):
        name = "pow%d" % (i + 1)
        sk.bone(name, "center", x, y, 15 * (i - 1))
        sk.slot(name, name, None)
        sk.entry("default", name, "pow", {"sprite": "fight_pow"})
        vis, sc, rot = [(0, None)], [(0, (0.5, 0.5))], [(0, 0)]
        for s in on:
            vis += [(s, "pow"), (s + 0.24, None)]
            sc += [(s, (0.5, 0.5)), (s + 0.08, (1.25, 1.25)), (s + 0.24, (0.9, 0.9))]
            rot += [(s, 0), (s + 0.24, 20 if i % 2 else -20)]
        a.slot(name, "attachment", show(vis))
        a.bone(name, "scale", keys(sc, "xy"))
        a.bone(name, "rotate", keys(rot, "angle"))
    for i in range(3):
        name = "star%d" % (i + 1)
        sk.bone(name, "center", 0, 2.2)
        sk.slot(name, name, None)
        sk.entry("default", name, "star", {"sprite": "fight_star"})
        phase = i / 3.0
        orbit = lambda u, p=phase: (1.5 * math.cos(TAU * (2 * u + p)),
                                    0.35 * math.sin(TAU * (2 * u + p)))
        a.bone(name, "translate", xy_keys(orbit, d, 30))
        a.bone(name, "rotate", rotate_keys(lambda u: -720 * u, d, 6))
        a.slot(name, "attachment", show([(0, None), (0.25, "star")]))
        a.slot(name, "color", fade([(0, 1), (1.3, 1), (1.5, 0)]))
    sk.animations["fight"] = a
    return sk


def streamers():
    """A win: a party popper pops, curly ribbons shoot up and out of it, confetti bursts and
    tumbles down; everything fades out at the end."""
    d = 1.2
    a = Animation(d)
    sk = Skeleton()
    rnd = random.Random(11)
    sk.bone("root")
    mouth_y = 1.0 + 1.0
    ribbons = []
    for i, angle in enumerate([-55, -32, -12, 10, 30, 52]):
        ribbons.append(("ribbon%d" % (i + 1), "streamer_ribbon%d" % (i % 3 + 1), angle,
                        rnd.uniform(2.6, 3.4)))
    confetti = []
    kinds = ["confetti_square", "confetti_circle", "confetti_star"]
    for i in range(18):
        angle = math.radians(rnd.uniform(-70, 70))
        speed = rnd.uniform(6.0, 9.5)
        confetti.append(("confetti%d" % (i + 1), kinds[i % 3], speed * math.sin(angle),
                         speed * math.cos(angle), rnd.uniform(-900, 900)))
    sk.bone("popper", "root", 0, 1.0)
    for name, sprite_name, angle, dist in ribbons:
        sk.bone(name, "root", 0, mouth_y, -angle * 0.6)
        sk.slot(name, name, None)
        sk.entry("default", name, "ribbon", {"sprite": sprite_name})
        rad = math.radians(angle)
        dx, dy = dist * math.sin(rad), dist * math.cos(rad)
        # Out fast, then float down a little while the ribbon turns over.
        path = lambda u, dx=dx, dy=dy: (dx * ease_out(min(1, u / 0.45)) + 0.3 * dx * max(0, u - 0.45),
                                        dy * ease_out(min(1, u / 0.45)) - 0.9 * max(0, u - 0.45) ** 2)
        a.bone(name, "translate", xy_keys(path, d, 12))
        a.bone(name, "rotate", rotate_keys(
            lambda u, s=(1 if angle >= 0 else -1): -s * (14 * math.sin(TAU * 1.5 * u) + 25 * u),
            d, 12))
        a.bone(name, "scale", pop_scale([(0, 0.2), (0.25, 1.0), (d, 1.0)]))
        a.slot(name, "attachment", show([(0, "ribbon")]))
        a.slot(name, "color", fade([(0, 1), (0.9, 1), (d, 0)]))
    for name, sprite_name, vx, vy, spin in confetti:
        sk.bone(name, "root", 0, mouth_y)
        sk.slot(name, name, None)
        sk.entry("default", name, "piece", {"sprite": sprite_name})
        gravity = -9.0
        drag = 0.55
        fly = lambda u, vx=vx, vy=vy: (
            vx * drag * (1 - math.exp(-u * d / drag)),
            vy * drag * (1 - math.exp(-u * d / drag)) + 0.5 * gravity * (u * d) ** 2 * 0.6)
        a.bone(name, "translate", xy_keys(fly, d, 12))
        a.bone(name, "rotate", rotate_keys(lambda u, s=spin: s * u * d, d, 6))
        a.slot(name, "attachment", show([(0, "piece")]))
        a.slot(name, "color", fade([(0, 1), (0.85, 1), (d, 0)]))
    sk.slot("popper", "popper", "popper", "partyPopper")
    a.bone("popper", "scale", pop_scale([(0, 0.3), (0.1, 1.25), (0.22, 0.95), (0.34, 1.0)]))
    a.bone("popper", "rotate", keys([(0, 0), (0.1, -8), (0.2, 6), (0.3, -3), (0.4, 0)], "angle"))
    a.slot("popper", "color", fade([(0, 1), (0.9, 1), (d, 0)]))
    sk.animations["caiDai"] = a
    return sk


def vanish():
    """A character hit an obstacle: a ring flashes outwards, smoke puffs swell and fade, sparkles
    fly off; nothing is left at the end."""
    d = 1.0
    a = Animation(d)
    sk = Skeleton()
    sk.bone("root")
    sk.bone("center", "root", 0, BODY - 0.2)
    for i, (x, y, big, start) in enumerate([(-0.9, -0.4, 1.1, 0.05), (0.9, -0.2, 1.1, 0.1),
                                            (0, 0.2, 1.7, 0)]):
        name = "smoke%d" % (i + 1)
        sk.bone(name, "center", x, y)
        sk.slot(name, name, "smoke", "vanish_smoke")
        a.bone(name, "scale", pop_scale([(0, 0.1), (start, 0.1), (start + 0.2, big),
                                         (0.6, big * 1.12), (0.95, big * 0.15)]))
        a.bone(name, "translate", xy_keys(lambda u: (0, 0.6 * u), d, 5))
        a.slot(name, "color", fade([(0, 1), (0.65, 1), (0.95, 0), (d, 0)]))
    # The ring flashes outwards over the smoke.
    sk.bone("ring", "center")
    sk.slot("ring", "ring", "ring", "vanish_ring")
    a.bone("ring", "scale", pop_scale([(0, 0.3), (0.4, 2.3)]))
    a.slot("ring", "color", fade([(0, 1), (0.2, 1), (0.45, 0)]))
    for i in range(6):
        name = "sparkle%d" % (i + 1)
        angle = math.radians(30 + i * 60)
        sk.bone(name, "center")
        sk.slot(name, name, "sparkle", "vanish_sparkle")
        dist = 3.6 if i % 2 else 3.0
        a.bone(name, "translate", xy_keys(
            lambda u, c=math.cos(angle), s=math.sin(angle), e=dist: (c * e * ease_out(u),
                                                                    s * e * ease_out(u)), 0.8, 8))
        a.bone(name, "scale", pop_scale([(0, 0), (0.15, 1.2), (0.35, 0.7), (0.5, 1.1), (0.8, 0)]))
        a.bone(name, "rotate", rotate_keys(lambda u: 180 * u, 0.8, 4))
    sk.animations["xiaoShi"] = a
    return sk


def cheer(rig):
    """Cut-mode win: the character hops twice with both arms up and waving, cheering face, a
    heart and stars rising around it. Loops seamlessly; skins "skin1" to "skin7" dress it."""
    d = 1.5
    skins = {"default": 1}
    skins.update({"skin%d" % i: i for i in SKIN_IDS})
    sk = character_skeleton(rig, skins, head="headJoy")
    for b in sk.bones:  # arms up
        if b["name"] == "upperArmFront":
            b["rotation"] = 145
        elif b["name"] == "upperArmBack":
            b["rotation"] = -145
        elif b["name"] == "lowerArmFront":
            b["rotation"] = 20
        elif b["name"] == "lowerArmBack":
            b["rotation"] = -20
    a = Animation(d)
    n = 24
    hop = lambda u: abs(math.sin(TAU * u))  # two hops per cycle, landing at 0, 0.5 and 1
    a.bone("hip", "translate", xy_keys(lambda u: (0, 0.55 * hop(u) ** 0.8), d, n))
    a.bone("legFront", "rotate", rotate_keys(lambda u: 14 * hop(u), d, n))
    a.bone("legBack", "rotate", rotate_keys(lambda u: -14 * hop(u), d, n))
    wave = lambda u: math.sin(2 * TAU * u)
    a.bone("upperArmFront", "rotate", rotate_keys(lambda u: 18 * wave(u), d, n))
    a.bone("upperArmBack", "rotate", rotate_keys(lambda u: -18 * wave(u), d, n))
    a.bone("lowerArmFront", "rotate", rotate_keys(lambda u: 22 * wave(u - 0.06), d, n))
    a.bone("lowerArmBack", "rotate", rotate_keys(lambda u: -22 * wave(u - 0.06), d, n))
    a.bone("neck", "rotate", rotate_keys(lambda u: 7 * math.sin(TAU * u), d, n))
    # Joy pieces rise and fade within the cycle, one after another.
    for i, (sprite_name, x, phase) in enumerate([("heart", -2.6, 0.0), ("confetti_star", 2.7, 0.33),
                                                 ("heart", 2.4, 0.66), ("confetti_star", -2.3, 0.5)]):
        name = "joy%d" % (i + 1)
        sk.bone(name, "root", x, 3.4)
        sk.slot(name, name, "joy")
        for skin in skins:
            sk.entry(skin, name, "joy", {"sprite": sprite_name})
        local = lambda u, p=phase: (u - p) % 1.0
        a.bone(name, "translate", xy_keys(
            lambda u, l=local: (0.25 * math.sin(TAU * 2 * l(u)), 1.6 * l(u)), d, n))
        a.bone(name, "scale", xy_keys(
            lambda u, l=local: (0.6 + 0.6 * smooth(min(1, l(u) * 3)),) * 2, d, n))
        a.slot(name, "color", keys([(t, alpha_color(math.sin(math.pi * local(t / d)) ** 0.7))
                                    for t in times(d, n)], "color"))
    sk.animations["pveWin"] = a
    return sk


# ---------------------------------------------------------------- output


def dump(value, indent=0):
    """JSON with one line per bone, slot, skin entry and key."""
    pad = "  " * indent
    nested = lambda items: any(isinstance(x, (dict, list)) for x in items)
    if isinstance(value, dict) and nested(value.values()):
        items = ["%s  %s: %s" % (pad, json.dumps(k), dump(v, indent + 1)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and nested(value):
        items = ["%s  %s" % (pad, dump(v, indent + 1)) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content", "skeletons"))
    args = parser.parse_args()
    rig = load_rig()
    files = {"skin%d" % i: character(rig, i) for i in SKIN_IDS}
    files["fight"] = fight()
    files["caiDai"] = streamers()
    files["xiaoShi"] = vanish()
    files["pveWin"] = cheer(rig)
    os.makedirs(args.out, exist_ok=True)
    for name, sk in files.items():
        path = os.path.join(args.out, name + ".skel.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(sk.json()) + "\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()

"""When the draw-path walks are where, and where a monster that sets off is then.

The game walks every character at once, one path point after the other: each step takes the
walk timer's time, which starts at 0.25 seconds and drops by 0.01 after every step of any walk
(to at least 0.01), and lasts at least a frame. A finger leaves one path point a frame, so a line
drawn at `speed` units a frame has its points `speed` apart. A monster whose enemy area a
walking body enters walks to its target over its seconds, quick at first and slowing into the
end (out-quad).
"""
import math

FRAME = 1.0 / 60
STEP_START, STEP_DROP, STEP_MIN = 0.25, 0.01, 0.01
BODY = (0.45, 1.25, 1.3)  # the walking body: half sizes, centred this far above the feet


def drawn(corners, speed):
    """The path points a finger leaves drawing the polyline at `speed` units a frame."""
    out = [corners[0]]
    for (ax, ay), (bx, by) in zip(corners, corners[1:]):
        n = max(1, math.ceil(math.hypot(bx - ax, by - ay) / speed))
        out += [(ax + (bx - ax) * i / n, ay + (by - ay) * i / n) for i in range(1, n + 1)]
    return out


def body_at(p):
    return (p[0], p[1] + BODY[2], BODY[0], BODY[1])


def walk_frames(paths):
    """For every frame from the start of the walks until all have ended, where each walker's
    feet are: a list of frames, each a list of (x, y) per path."""
    k = len(paths)
    timer = STEP_START
    # per walk: index of the point walked to, the tween's start point and time, its length,
    # the time the walk goes on
    state = []
    for p in paths:
        state.append({"j": 0, "from": p[0], "t0": 0.0, "d": timer, "resume": timer})
    frames = []
    t = 0.0
    done = [False] * k
    while not all(done) and len(frames) < 60 * 60:
        where = []
        for i, p in enumerate(paths):
            s = state[i]
            if done[i]:
                where.append(p[-1])
                continue
            u = min(1.0, (t - s["t0"]) / s["d"]) if s["d"] > 0 else 1.0
            a, b = s["from"], p[s["j"]]
            where.append((a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u))
        frames.append(where)
        t += FRAME
        for i, p in enumerate(paths):
            s = state[i]
            if done[i] or t + 1e-9 < s["resume"]:
                continue
            timer = max(STEP_MIN, timer - STEP_DROP)
            if s["j"] + 1 >= len(p):
                done[i] = True
                continue
            s["from"] = p[s["j"]]
            s["j"] += 1
            s["t0"] = t
            s["d"] = timer
            s["resume"] = t + max(timer, FRAME)
    return frames


def overlap(a, b, margin):
    return abs(a[0] - b[0]) < a[2] + b[2] + margin and abs(a[1] - b[1]) < a[3] + b[3] + margin


def out_quad(u):
    u = min(1.0, max(0.0, u))
    return 1 - (1 - u) * (1 - u)


def monsters_spare(paths, monsters, margin=0.15, after=0.2):
    """Whether the walks along `paths` keep clear of every monster, standing or walking off,
    and every monster sets off and, walking, crosses where a walk goes (before or after the
    walker is there). A monster is (start, half sizes, area rect, target, seconds). Also
    watched for `after` seconds past the end, when the last walkers stand on their toilets."""
    crossed = monsters_crossing(paths, monsters, margin, after)
    return crossed is not None and all(crossed)


def monsters_crossing(paths, monsters, margin=0.15, after=0.2, near=0.0):
    """None when a walk touches a monster; else per monster whether it crossed where a walk
    goes (or came within `near` of it) while walking off, the walks still going on."""
    frames = walk_frames(paths)
    end = len(frames)
    frames += [frames[-1]] * int(after / FRAME)
    region = [body_at(q) for p in paths for q in p[::2]]
    set_off = [None] * len(monsters)
    crossed = [False] * len(monsters)
    for f, where in enumerate(frames):
        t = f * FRAME
        bodies = [body_at(p) for p in where]
        for m, (start, half, area, target, seconds) in enumerate(monsters):
            if set_off[m] is None and any(overlap(b, area, 0) for b in bodies):
                set_off[m] = t
            u = 0.0 if set_off[m] is None else out_quad((t - set_off[m]) / seconds)
            pos = (start[0] + (target[0] - start[0]) * u, start[1] + (target[1] - start[1]) * u)
            rect = (pos[0], pos[1], half[0], half[1])
            if any(overlap(b, rect, margin) for b in bodies):
                return None
            if u > 0 and f < end and not crossed[m] and f % 3 == 0:
                crossed[m] = any(overlap(b, rect, near) for b in region)
    return crossed


# The draw speeds the level prover tries, per character (the last one repeats).
SPEED_PATTERNS = [[0.3], [0.15, 0.6, 0.15, 0.6], [0.6, 0.15, 0.6, 0.15], [0.15, 0.3, 0.45, 0.6],
                  [0.6, 0.45, 0.3, 0.15], [0.15], [0.6], [0.45], [0.6, 0.45], [0.45, 0.6]]


# The level prover plays the hint at the first of these paces and at the next six.
PROVER_PACES = 7


def spare_at_every_pace(corners, monsters, cross="every", near=0.0):
    """Whether no walk touches a monster at any of the paces, and the last monster crosses
    where a walk goes: with `cross` "every", at every pace; "hint", at the hint's own pace (the
    first: the level prover counts a hazard that crosses the hint's path drawn so as harder,
    and one that crosses any path of its other plays as one that matters); "some", at one of
    the paces the prover plays, or within `near` of a walk (the prover counts a hazard within
    0.3 of a walk as crossing it); "other", as "some" but at none of the hint's own walks (not
    within 0.45 of them, a margin over the prover's 0.3 for the frames skipped here), so that
    it matters without making the hint's walk harder. The monsters before the last were placed
    by the same test."""
    if cross == "other":
        hint = monsters_crossing([drawn(c, 0.3) for c in corners], monsters, near=0.45)
        if hint is None or hint[-1]:
            return False
    some = False
    for n, pattern in enumerate(SPEED_PATTERNS):
        speeds = [pattern[min(i, len(pattern) - 1)] for i in range(len(corners))]
        here = monsters_crossing([drawn(c, s) for c, s in zip(corners, speeds)], monsters,
                                 near=near)
        if here is None:
            return False
        if cross == "every" and not all(here):
            return False
        if cross == "hint" and n == 0 and not here[-1]:
            return False
        some = some or (here[-1] and n < PROVER_PACES and (n > 0 or cross != "other"))
    return cross not in ("some", "other") or some

"""The playfield under the game scene group: the game space with its collider, the cut-mode
controller and the "level" slot, the draw-path controller with its lines, and the fight, streamer
and vanish effects.

World units: the main camera shows 10.8 x 19.2 units around the origin (portrait 1080x1920).
"""
from layout import node

# Characters stand at this scale in every level (about 2.65 units tall); effects match it.
CHARACTER_SCALE = 0.5
# One more line than the most characters a level has (four).
LINE_COUNT = 5


def _effect(name, skeleton, restart=False):
    c = {"type": "SkeletonAnimation", "skeleton": skeleton, "animation": skeleton, "loop": False}
    if restart:
        c["restartOnEnable"] = True
    return node(name, [c], active=False, scale=[CHARACTER_SCALE] * 3)


def playfield():
    lines = [node("line%d" % i, [{"type": "LineRenderer", "width": 0.16, "sortingOrder": -3,
                                   "color": [1, 1, 1, 1]}]) for i in range(LINE_COUNT)]
    effects = node("effects", [], [
        _effect("fight", "fight", restart=True),
        _effect("caiDai0", "caiDai"), _effect("caiDai1", "caiDai"),
        _effect("caiDai2", "caiDai"), _effect("caiDai3", "caiDai"),
        _effect("xiaoShi", "xiaoShi"),
    ])
    # The playfield's collider is a trigger: it takes the presses of the cut mode and never
    # pushes the falling pieces. Its controller is the cut-mode one; the draw-path controller
    # reads the pointer itself.
    space = node("GameSpace", [
        {"type": "BoxCollider2D", "size": [10.8, 19.2], "isTrigger": True},
        {"type": "PvEGameControl",
         "gameManager": {"node": "/", "type": "GameManager"},
         "gameUI": {"node": "/UICanvas/GameUI", "type": "GameUI"}},
    ], [
        node("bg", [{"type": "SpriteRenderer", "sprite": "bg_game", "sortingOrder": -100},
                    {"type": "CoverView", "size": [10.8, 19.2]}]),
        node("level"),
    ])
    control = node("PvPGameControl", [{
        "type": "PvPGameControl",
        "gameManager": {"node": "/", "type": "GameManager"},
        "gameUI": {"node": "/UICanvas/GameUI", "type": "GameUI"},
        "lineRenderers": ["lines/line%d" % i for i in range(LINE_COUNT)],
        "lineColor": [1, 1, 1, 1],
        "fightSkeletonAnimation": {"node": "../effects/fight", "type": "SkeletonAnimation"},
        "caiDaiSkeletonAnimations": ["../effects/caiDai%d" % i for i in range(4)],
        "xiaoShiSkeletonAnimation": {"node": "../effects/xiaoShi", "type": "SkeletonAnimation"},
        "ControlPlayerArrived": False,
    }], [node("lines", [], lines)])
    return [space, control, effects]


# Paths of the nodes above from the game root, for the screens that refer to them.
GAME_SPACE = "/Scenes/gameScene/GameSpace"
FIGHT = "/Scenes/gameScene/effects/fight"
CAIDAI = ["/Scenes/gameScene/effects/caiDai%d" % i for i in range(4)]
CONTROL = "Scenes/gameScene/PvPGameControl"
PVE_CONTROL = "Scenes/gameScene/GameSpace"

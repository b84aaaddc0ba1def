"""The in-game screen: level number, restart, hint, skip and back, the hint hands and the
cut-mode counters. It has no background: the playfield shows through."""
from layout import *  # noqa: F401,F403

GAME_SPACE = "/Scenes/gameScene/GameSpace"
EFFECTS = "/Scenes/gameScene/effects/"


def game_ui():
    top = pin_top(node("top", [rect((0, 820))], [
        ui_image("levelPlate", "levelPlate", raycastTarget=False),
        lang("txtLevel", (-70, 0)),
        # Two digits (up to "99") fit inside the plate's 132-unit height, clear of its right end
        # cap; the row centres what is shown, so a single digit sits in the middle of the pair's
        # place (the digit pictures are 102 units wide with their margins: 26.5 units apart).
        node("levNum", [rect((84, 0), (0, 0)), {"type": "CentredRow", "spacing": -26.5}],
             digits("levNum", (0, 0), scale=0.78)),
    ]))
    # Every button sits in the top bar: the bottom of the screen belongs to the kit's banner.
    # The bar keeps its distance from the top edge, so the kit's icon (placed from that edge,
    # under the bar's right end) never covers it.
    btns = node("Btns", [rect(stretch=True)], [
        pin_top(button("btnRePlay", "btnRestart", "BtnRePlay", (-430, 820),
                       [lang("txtRePlay", (0, -95))])),
        pin_top(button("btnBack", "btnBack", "BtnBack", (-260, 820), [lang("txtBack", (0, -95))])),
        pin_top(button("btnTip", "btnTip", "BtnTip", (260, 820), [lang("txtTip", (0, -95))])),
        pin_top(button("btnSkip", "btnSkip", "BtnSkip", (430, 820), [lang("txtSkip", (0, -95))])),
    ])
    # The pivot is the fingertip: the screen moves it along level 1's first hint line, which
    # starts at the man's feet, world (-2.5, -3.5) (100 canvas units a world unit).
    hand_rect = rect((-250, -350))
    hand_rect["pivot"] = [0.352, 0.814]
    pvp_hand = node("pvpTeachHand", [hand_rect, image("hand", raycastTarget=False)],
                    active=False)
    # The cut-mode hand loops along cut level 1's hint swipe, world (0.8, 1.4) to (1.8, -0.8).
    swipe = {"type": "ClipAnimation", "clips": [{
        "name": "swipe", "loop": True, "duration": 1.8, "curves": [{
            "property": "position", "keys": [
                {"time": 0, "value": [80, 140]}, {"time": 0.3, "value": [80, 140]},
                {"time": 1.2, "value": [180, -80]}, {"time": 1.8, "value": [180, -80]}]}]}]}
    pve_rect = rect((80, 140))
    pve_rect["pivot"] = [0.352, 0.814]
    pve_hand = node("pveTeachHand", [pve_rect, image("hand", raycastTarget=False), swipe],
                    active=False)
    # The counters hang under the top bar, left of the kit's icon corner; the countdown low
    # enough to keep clear of the Retry button's words.
    cut = pin_top(node("cutObj", [rect((0, 640))], [
        ui_image("cutCounterBg", "cutCounterBg", raycastTarget=False),
        lang("txtCuts", (0, 0)),
        # The digit at 0.85 fits the counter's height and keeps clear of the Hint button's words.
        dict(ui_image("cutGe", "1", (170, 0), raycastTarget=False), scale=[0.85, 0.85, 1]),
    ], active=False))
    count_down = pin_top(node("countDownObj", [rect((-400, 580))], [
        ui_image("countDownBg", "countDownBg", raycastTarget=False),
        ui_image("countDownImg", "countDownFill", raycastTarget=False, imageType="Filled",
                 fillMethod="Radial360", fillAmount=1),
        ui_image("countDownGe", "9", raycastTarget=False),
    ], active=False))
    fields = {
        "gameSpace": GAME_SPACE,
        "curLevNumShiObj": "top/levNum/levNumShi",
        "curLevNumGeObj": "top/levNum/levNumGe",
        "pveTeachHandAniObj": "pveTeachHand",
        "pvpTeachHandAniObj": "pvpTeachHand",
        "cutObj": "cutObj",
        "cutGeObj": "cutObj/cutGe",
        "countDownObj": "countDownObj",
        "countDownGeObj": "countDownObj/countDownGe",
        "countDownImg": {"node": "countDownObj/countDownImg", "type": "Image"},
        "fightSkeletonAnimation": {"node": EFFECTS + "fight", "type": "SkeletonAnimation"},
        "caiDaiSkeletonAnimations": [EFFECTS + "caiDai%d" % i for i in range(4)],
        "languageImgObjs": ["top/txtLevel", "Btns/btnRePlay/txtRePlay", "Btns/btnBack/txtBack",
                            "Btns/btnTip/txtTip", "Btns/btnSkip/txtSkip", "cutObj/txtCuts"],
    }
    return screen("GameUI", "GameUI", [top, btns, pvp_hand, pve_hand, cut, count_down],
                  extra=fields)

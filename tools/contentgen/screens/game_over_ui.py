"""The result screen: win and loss panels (the next-level and replay buttons share one spot, one
in each panel), skin progress, the coin bonus, skip, home and the new-skin panel.

From the top (canvas units from the middle of the 1920-unit design height): the title, the
picture (124 to 596), the skin progress (its words, the bar and a small picture of the skin
right of the bar, beside the result's picture), the coin bonus and skip side by side (-226 to
-74), and the next-level or replay button low, with free space above it. On the mini-game the
kit's move-button banner lifts that button by the banner's height and a gap (325 with the
default height, 10 more on each later showing in one session): it then lands in that free space,
clear of the row above for the first twelve showings. At rest, raised 70 on screens of 1080
pixels or more, its lower edge stays above a 200-unit banner at the bottom of the screen."""
from layout import *  # noqa: F401,F403

BUTTON_SPOT = (0, -740)
# The coin bonus and skip, side by side under the skin progress.
ROW_Y = -150
ROW_X = 206
# The title pictures are drawn a little smaller, so the widest (718 units) keeps clear of the
# home button's words at the left and of the kit's icon corner at the right.
TITLE_SCALE = 0.92
# The skin being earned, drawn at half size right of the bar: the tallest picture (a toilet,
# 352 x 412) stays clear of the result's picture, of skip below it and of the screen's edge.
SKIN_SPOT = (424, 40)
SKIN_SCALE = 0.5


def title(name):
    n = lang(name, (0, 700))
    n["scale"] = [TITLE_SCALE, TITLE_SCALE, 1]
    return n


def game_over_ui():
    win = node("winPanel", [rect()], [
        node("rays", [rect((0, 360)), image("rays", raycastTarget=False)]),
        title("txtWin"),
        ui_image("winImg", "win_pvp", (0, 360), raycastTarget=False),
        button("btnNext", "btnNext", "BtnNext", BUTTON_SPOT, [icon_button_label("txtNext")]),
    ], active=False)
    fail = node("failPanel", [rect()], [
        title("txtFail"),
        ui_image("failImg", "fail_pvp_man", (0, 360), raycastTarget=False),
        button("btnRePlay", "btnReplay", "BtnRePlay", BUTTON_SPOT,
               [icon_button_label("txtRePlay")]),
    ], active=False)
    pve_win = node("pveWinAni", [rect((0, 260)), {"type": "SkeletonGraphic", "skeleton": "pveWin",
                                                  "animation": "pveWin", "loop": True,
                                                  "scale": 60}], active=False)
    progress = node("skinProgress", [rect((0, 0))], [
        node("skinProgressObj", [rect()], [
            lang("txtSkinProgress", (0, 70)),
            ui_image("progressBarBg", "progressBarBg", (0, -10), raycastTarget=False),
            ui_image("progressBarFill", "progressBarFill", (0, -10), raycastTarget=False,
                     imageType="Filled", fillMethod="Horizontal", fillAmount=0),
            dict(ui_image("skinImg", "skin1", SKIN_SPOT, raycastTarget=False),
                 scale=[SKIN_SCALE, SKIN_SCALE, 1]),
        ]),
    ])
    btns = node("Btns", [rect(stretch=True)], [
        button("btnDouble", "btnDouble", "BtnGetTwoBeiCoins", (-ROW_X, ROW_Y),
               [icon_button_label("txtDouble")]),
        button("btnSkip", "btnSkipWide", "BtnSkip", (ROW_X, ROW_Y), [icon_button_label("txtSkip")]),
        pin_top(button("btnHome", "btnHome", "BtnBack", (-430, 820), [lang("txtHome", (0, -95))])),
    ])
    # The coin total at the top, left of the kit's icon corner; what the win earned left of it
    # ("+100", above the title), while the total counts up to take it in.
    total = text("goldCoinsTex", "0", (40, 0), (220, 90), 56, color="#ffffff")
    total["components"].append({"type": "CountUpText", "seconds": 0.8})
    coins = pin_top(node("coins", [rect((250, 860))], [
        plain("coinBar", "coinBar"),
        plain("coin", "coin", (-110, 0)),
        total,
    ]))
    earned = pin_top(text("earnedTex", "+100", (-50, 860), (220, 100), 64, color="#e8541e"))
    new_skin = node("getNewSkinPanel", [rect(stretch=True)], [
        node("dimmer", [rect(stretch=True), image("dimmer", native=False)]),
        node("rays", [rect((0, 150)), image("rays", raycastTarget=False)]),
        lang("txtNewSkin", (0, 560)),
        ui_image("skinImg", "skin1", (0, 150), raycastTarget=False),
        button("btnOk", "btnOk", "BtnSureGetNewSkin", (0, -470), [lang("txtSure", (0, 0))]),
    ], active=False)
    fields = {
        "skinProgress": "skinProgress",
        "winPanel": "winPanel",
        "failPanel": "failPanel",
        "pveWinAniObj": "pveWinAni",
        "winImg": {"node": "winPanel/winImg", "type": "Image"},
        "failImg": {"node": "failPanel/failImg", "type": "Image"},
        "imgLanguage": ["winPanel/txtWin", "failPanel/txtFail", "winPanel/btnNext/txtNext",
                        "failPanel/btnRePlay/txtRePlay", "Btns/btnSkip/txtSkip",
                        "Btns/btnHome/txtHome", "Btns/btnDouble/txtDouble",
                        "skinProgress/skinProgressObj/txtSkinProgress",
                        "getNewSkinPanel/txtNewSkin", "getNewSkinPanel/btnOk/txtSure"],
        "getNewSkinPanel": "getNewSkinPanel",
        "btnVedioGetTwoBeiCoins": "Btns/btnDouble",
        "coinsTex": {"node": "coins/goldCoinsTex", "type": "CountUpText"},
        "earnedTex": {"node": "earnedTex", "type": "Text"},
        "skinProgressObj": "skinProgress/skinProgressObj",
        "skinProgressImg": {"node": "skinProgress/skinProgressObj/progressBarFill", "type": "Image"},
        "skinProgressSkinImg": {"node": "skinProgress/skinProgressObj/skinImg", "type": "Image"},
        "getSkinPanelSkinImg": {"node": "getNewSkinPanel/skinImg", "type": "Image"},
        "nextLevelBtnObj": "winPanel/btnNext",
        "restartGameBtnObj": "failPanel/btnRePlay",
    }
    return screen("GameOverUI", "GameOverUI", [
        background("bg_result_win"), win, fail, pve_win, progress, coins, earned, btns, new_skin,
    ], extra=fields)

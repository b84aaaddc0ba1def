"""The result screen: win and loss panels (the next-level and replay buttons share one spot, one
in each panel), skin progress, the coin bonus, skip, home and the new-skin panel."""
from layout import *  # noqa: F401,F403

BUTTON_SPOT = (0, -290)


def game_over_ui():
    win = node("winPanel", [rect()], [
        node("rays", [rect((0, 360)), image("rays", raycastTarget=False)]),
        lang("txtWin", (0, 700)),
        ui_image("winImg", "win_pvp", (0, 360), raycastTarget=False),
        button("btnNext", "btnNext", "BtnNext", BUTTON_SPOT, [icon_button_label("txtNext")]),
    ], active=False)
    fail = node("failPanel", [rect()], [
        lang("txtFail", (0, 700)),
        ui_image("failImg", "fail_pvp_man", (0, 360), raycastTarget=False),
        button("btnRePlay", "btnReplay", "BtnRePlay", BUTTON_SPOT,
               [icon_button_label("txtRePlay")]),
    ], active=False)
    pve_win = node("pveWinAni", [rect((0, 260)), {"type": "SkeletonGraphic", "skeleton": "pveWin",
                                                  "animation": "pveWin", "loop": True,
                                                  "scale": 60}], active=False)
    progress = node("skinProgress", [rect((0, 0))], [
        node("skinProgressObj", [rect()], [
            lang("txtSkinProgress", (0, 80)),
            ui_image("progressBarBg", "progressBarBg", (0, 0), raycastTarget=False),
            ui_image("progressBarFill", "progressBarFill", (0, 0), raycastTarget=False,
                     imageType="Filled", fillMethod="Horizontal", fillAmount=0),
            ui_image("skinImg", "skin1", (380, 40), raycastTarget=False),
        ]),
    ])
    btns = node("Btns", [rect(stretch=True)], [
        button("btnDouble", "btnDouble", "BtnGetTwoBeiCoins", (0, -470),
               [icon_button_label("txtDouble")]),
        button("btnSkip", "btnSkipWide", "BtnSkip", (0, -650), [icon_button_label("txtSkip")]),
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
    earned = pin_top(text("earnedTex", "+100", (-20, 860), (240, 100), 64, color="#e8541e"))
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

"""The main menu."""
from layout import *  # noqa: F401,F403


def main_ui():
    # The bottom 200 units stay free for the kit's banner; the kit's widgets take the left edge
    # near y 480, the right edge near y 610 and y -560. The coins and the sound switch keep
    # their distance from the top edge, as the kit's icon does.
    pvp_group = node("pvpMode", [rect((0, -80))], [
        button("btnPvP", "btnPvP", "btnStartGamePvP", (0, 0), [lang("txtPvP", (0, -83))]),
        node("pvpLevel", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pvpLev", (80, 0))),
    ])
    pve_group = node("pveMode", [rect((0, -480))], [
        button("btnPvE", "btnPvE", "btnStartGamePvE", (0, 0), [lang("txtPvE", (0, -83))]),
        node("pveLevel", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pveLev", (80, 0))),
    ])
    pve_alone = node("pveModeAlone", [rect((0, -300))], [
        button("btnPvEAlone", "btnPvE", "btnStartGamePvE", (0, 0), [lang("txtPvE", (0, -83))]),
        node("pveLevelAlone", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pveLevAlone", (80, 0))),
    ], active=False)
    btns = node("Btns", [rect(stretch=True)], [
        pin_top(node("btnSound", [rect((420, 820), (150, 150)), image("btnSoundOn", native=False,
                                                               color=[1, 1, 1, 0]),
                          {"type": "Button", "onClick": "BtnSound"}], [
            ui_image("on", "btnSoundOn", raycastTarget=False),
            ui_image("off", "btnSoundOff", active=False, raycastTarget=False)])),
        button("btnSkinShop", "btnSkinShop", "btnSkinShop", (-400, 130), [lang("txtSkin", (0, -95))]),
        button("btnSignUI", "btnSignUI", "btnSignUI", (400, 130), [lang("txtSign", (0, -95))]),
    ])
    coins = pin_top(node("coins", [rect((-300, 820))], [
        ui_image("coinBar", "coinBar", raycastTarget=False),
        ui_image("coin", "coin", (-110, 0), raycastTarget=False),
        text("goldCoinsTex", "0", (40, 0), (220, 90), 56, color="#ffffff"),
    ]))
    logos = node("logos", [rect((0, 600))], [
        ui_image("logo_mossyOwl", "logo_mossyOwl", active=False),
        ui_image("logo_dailyFox", "logo_dailyFox", active=False),
    ])
    chara = node("chara", [rect((-410, -540)), {"type": "SkeletonGraphic", "skeleton": "skin1",
                                               "animation": "daiji", "loop": True,
                                               "scale": 70}])
    fields = {
        "curPvPLevNumShiObj": "pvpMode/pvpLevel/pvpLevShi",
        "curPvPLevNumGeObj": "pvpMode/pvpLevel/pvpLevGe",
        "curPvELevNumShiObj": "pveMode/pveLevel/pveLevShi",
        "curPvELevNumGeObj": "pveMode/pveLevel/pveLevGe",
        "curPvELevNumShiObjAlone": "pveModeAlone/pveLevelAlone/pveLevAloneShi",
        "curPvELevNumGeObjAlone": "pveModeAlone/pveLevelAlone/pveLevAloneGe",
        "chara": "chara",
        "languageImgObjs": ["title", "pvpMode/btnPvP/txtPvP", "pvpMode/pvpLevel/txtLevel",
                            "pveMode/btnPvE/txtPvE", "pveMode/pveLevel/txtLevel",
                            "pveModeAlone/btnPvEAlone/txtPvE", "pveModeAlone/pveLevelAlone/txtLevel",
                            "Btns/btnSkinShop/txtSkin",
                            "Btns/btnSignUI/txtSign"],
        "languageAniObjs": [],
        "goldCoinsTex": {"node": "coins/goldCoinsTex", "type": "Text"},
        "chuangGuanModeAlone": ["pveModeAlone"],
        "allMode": ["pvpMode", "pveMode"],
        "logos": "logos",
    }
    return screen("MainUI", "MainUI", [
        background("bg_menu"),
        logos, lang("title", (0, 250)), chara, pvp_group, pve_group, pve_alone, coins, btns,
    ], extra=fields)

#!/usr/bin/env python3
"""Writes the first scene (content/scenes/start.json) and the game root (content/root/Root.json).

Run by hand after changing the layout: python3 tools/contentgen/scenes.py
UI positions are canvas units of the 1080x1920 design resolution, relative to the parent's centre.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")


def node(name, components=(), children=(), active=True, position=None, tag=None, scale=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def rect(pos=(0, 0), size=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    elif size:
        r["sizeDelta"] = list(size)
    r["anchoredPosition"] = list(pos)
    return r


def image(sprite, native=True, **extra):
    c = {"type": "Image", "sprite": sprite}
    if native:
        c["setNativeSize"] = True
    c.update(extra)
    return c


def ui_image(name, sprite, pos=(0, 0), children=(), active=True, **extra):
    return node(name, [rect(pos), image(sprite, **extra)], children, active)


def button(name, sprite, handler, pos, children=()):
    return node(name, [rect(pos), image(sprite), {"type": "Button", "onClick": handler}], children)


def text(name, value, pos, size, font_size, color="#5a3a1e", align="MiddleCenter"):
    return node(name, [rect(pos, size), {"type": "Text", "text": value, "fontSize": font_size,
                                          "color": color, "alignment": align}])


def lang(name, pos):
    # A language picture: the screen sets its sprite by its own name.
    return node(name, [rect(pos), {"type": "Image", "raycastTarget": False}])


def digits(prefix, pos):
    return [ui_image(prefix + "Shi", "1", (pos[0] - 34, pos[1]), raycastTarget=False),
            ui_image(prefix + "Ge", "1", (pos[0] + 34, pos[1]), raycastTarget=False)]


def screen(name, component, children, active=False, extra=None):
    c = {"type": component}
    c.update(extra or {})
    return node(name, [rect(stretch=True), c], children, active)


def start_scene():
    # The bundles are not loaded yet: this screen draws with plain colours and text only.
    loading = screen("ProjectLoadingUI", "ProjectLoadingUI", [
        node("bg", [rect(stretch=True), {"type": "Image", "color": "#8fd3f4"}]),
        text("logo", "Flushline", (0, 380), (900, 200), 120, color="#ffffff"),
        node("barBg", [rect((0, -520), (720, 56)), {"type": "Image", "color": "#5a3a1e"}]),
        node("bar", [rect((0, -520), (700, 40)),
                     {"type": "Image", "color": "#ffd23f", "imageType": "Filled",
                      "fillMethod": "Horizontal", "fillAmount": 0}]),
    ], active=False, extra={"progress": {"node": "bar", "type": "Image"}})
    return {"nodes": [
        node("Main Camera", [{"type": "Camera", "orthographicSize": 9.6,
                              "backgroundColor": "#8fd3f4"}], position=[0, 0, -10]),
        node("GameStart", [{"type": "ProjectStart", "language": 0},
                           {"type": "AssetsBundleManager"}], [
            node("UICanvas", [{"type": "Canvas", "referenceResolution": [1080, 1920],
                               "matchWidthOrHeight": 0.5, "sortingOrder": 10},
                              rect(stretch=True)], [loading]),
        ]),
        node("LmUtilsPar", [], [node("LmUtils", active=False)]),
        node("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920],
                         "matchWidthOrHeight": 0.5, "sortingOrder": 100}, rect(stretch=True)]),
    ]}


def main_ui():
    pvp_group = node("pvpMode", [rect((0, -80))], [
        button("btnPvP", "btnPvP", "btnStartGamePvP", (0, 0), [lang("txtPvP", (0, 40))]),
        node("pvpLevel", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pvpLev", (80, 0))),
    ])
    pve_group = node("pveMode", [rect((0, -520))], [
        button("btnPvE", "btnPvE", "btnStartGamePvE", (0, 0), [lang("txtPvE", (0, 40))]),
        node("pveLevel", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pveLev", (80, 0))),
    ])
    pve_alone = node("pveModeAlone", [rect((0, -300))], [
        button("btnPvEAlone", "btnPvE", "btnStartGamePvE", (0, 0), [lang("txtPvE", (0, 40))]),
        node("pveLevelAlone", [rect((0, -200))], [lang("txtLevel", (-110, 0))] + digits("pveLevAlone", (80, 0))),
    ], active=False)
    btns = node("Btns", [rect()], [
        node("btnSound", [rect((420, 820), (150, 150)), image("btnSoundOn", native=False,
                                                               color=[1, 1, 1, 0]),
                          {"type": "Button", "onClick": "BtnSound"}], [
            ui_image("on", "btnSoundOn", raycastTarget=False),
            ui_image("off", "btnSoundOff", active=False, raycastTarget=False)]),
        button("btnSkinShop", "btnSkinShop", "btnSkinShop", (-390, -760), [lang("txtSkin", (0, -95))]),
        button("btnSignUI", "btnSignUI", "btnSignUI", (390, -760), [lang("txtSign", (0, -95))]),
    ])
    coins = node("coins", [rect((-300, 820))], [
        ui_image("coinBar", "coinBar", raycastTarget=False),
        ui_image("coin", "coin", (-110, 0), raycastTarget=False),
        text("goldCoinsTex", "0", (40, 0), (220, 90), 56, color="#ffffff"),
    ])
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
        node("bg", [rect((0, 0), (1104, 1944)), image("bg_menu", native=False)]),
        logos, lang("title", (0, 250)), chara, pvp_group, pve_group, pve_alone, coins, btns,
    ], extra=fields)


def tips():
    fade = {"type": "ClipAnimation", "playAutomatically": False, "clips": [
        {"name": "tip", "curves": [
            {"property": "position", "keys": [{"time": 0, "value": [0, -80]},
                                              {"time": 0.25, "value": [0, 0]},
                                              {"time": 1.6, "value": [0, 0]},
                                              {"time": 2.0, "value": [0, 60]}]},
            {"property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 1},
                                           {"time": 1.6, "value": 1}, {"time": 2.0, "value": 0}]}]}]}
    bg = node("tipBg", [rect(), image("tipBg"), dict(fade)], active=False)
    tex = node("tipTex", [rect((0, 0), (820, 120)), {"type": "Text", "text": "", "fontSize": 52,
                                                     "color": "#ffffff",
                                                     "alignment": "MiddleCenter"}, dict(fade)],
               active=False)
    return node("TipsUI", [rect(), {"type": "TipsUI", "text": {"node": "tipTex", "type": "Text"},
                                    "animationTex": {"node": "tipTex", "type": "ClipAnimation"},
                                    "animationBg": {"node": "tipBg", "type": "ClipAnimation"}},
                           {"type": "HideTipsUI", "tipTex": "tipTex", "tipBg": "tipBg"}],
                [bg, tex], active=False)


def log_ui():
    return screen("LogUI", "LogUI", [
        node("panel", [rect((0, 600), (1000, 500))], [
            ui_image("panelBg", "logPanel", raycastTarget=False),
            text("logText", "", (0, 0), (940, 440), 28, color="#ffffff", align="UpperLeft"),
            button("btnZhanKai", "btnOk", "BtnZhanKai", (420, 280)),
            button("btnShouQi", "btnClose", "BtnShouQi", (300, 280)),
            button("btnClear", "btnRestart", "BtnClear", (180, 280)),
        ])], extra={"text": {"node": "panel/logText", "type": "Text"}})


def loading_ui():
    return screen("LoadingUI", "LoadingUI", [
        node("bg", [rect((0, 0), (1104, 1944)), image("bg_menu", native=False)]),
        node("chara", [rect((0, 100)), {"type": "SkeletonGraphic", "skeleton": "skin1",
                                        "animation": "yidong", "loop": True, "scale": 70}]),
        ui_image("barBg", "loadingBarBg", (0, -520)),
        ui_image("bar", "loadingBarFill", (0, -520), imageType="Filled", fillMethod="Horizontal",
                 fillAmount=0),
        lang("txtLoading", (0, -400)),
    ], extra={"progress": {"node": "bar", "type": "Image"}, "chara": "chara"})


def plain_screen(name, component, bg):
    return screen(name, component, [node("bg", [rect((0, 0), (1104, 1944)), image(bg, native=False)])])


def game_root():
    canvas = node("UICanvas", [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "sortingOrder": 10},
        rect(stretch=True),
        {"type": "UIManager", "loadingUI": {"node": "LoadingUI", "type": "LoadingUI"},
         "tipsUI": {"node": "TipsUI", "type": "TipsUI"},
         "mainUI": {"node": "MainUI", "type": "MainUI"},
         "signUI": {"node": "SignUI", "type": "SignUI"},
         "skinUI": {"node": "SkinUI", "type": "SkinUI"},
         "gameUI": {"node": "GameUI", "type": "GameUI"},
         "gameOverUI": {"node": "GameOverUI", "type": "GameOverUI"},
         "logUI": {"node": "LogUI", "type": "LogUI"}},
    ], [
        loading_ui(), main_ui(), plain_screen("SignUI", "SignUI", "bg_sign"),
        plain_screen("SkinUI", "SkinUI", "bg_shop"), plain_screen("GameUI", "GameUI", "bg_game"),
        plain_screen("GameOverUI", "GameOverUI", "bg_result_win"), log_ui(), tips(),
    ])
    scenes = node("Scenes", [], [
        node("loadingScene", active=False),
        node("mainScene", active=False),
        node("gameScene", active=False),
    ])
    audio = node("Audio", [], [
        node("bgm", [{"type": "AudioSource", "loop": True, "playOnAwake": False}]),
        node("sound", [{"type": "AudioSource", "loop": False, "playOnAwake": False}]),
    ])
    managers = node("GameSceneManager", [{"type": "GameSceneManager",
                                          "loadingScene": "../Scenes/loadingScene",
                                          "mainScene": "../Scenes/mainScene",
                                          "gameScene": "../Scenes/gameScene"}])
    return node("Root", [
        {"type": "GameManager", "language": 0, "openLogUI": False, "testRunPlatform": 0,
         "isTestSkipLoadBundle": True,
         "uiManager": {"node": "UICanvas", "type": "UIManager"},
         "gameSceneManager": {"node": "GameSceneManager", "type": "GameSceneManager"},
         "dataManager": {"node": "", "type": "DataManager"},
         "bgmAudioSource": {"node": "Audio/bgm", "type": "AudioSource"},
         "soundAudioSource": {"node": "Audio/sound", "type": "AudioSource"}},
        {"type": "DataManager"},
    ], [scenes, audio, managers, canvas])


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("scenes/start.json", start_scene())
    write("root/Root.json", game_root())

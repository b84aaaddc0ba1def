#!/usr/bin/env python3
"""Writes the first scene (content/scenes/start.json) and the game root (content/root/Root.json).

Run by hand after changing the layout: python3 tools/contentgen/scenes.py
Each screen's layout lives in screens/<screen>.py; the building blocks in layout.py.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

from layout import *  # noqa: E402,F401,F403
import drawpath  # noqa: E402
from screens.game_over_ui import game_over_ui  # noqa: E402
from screens.game_ui import game_ui  # noqa: E402
from screens.loading_ui import loading_ui  # noqa: E402
from screens.log_ui import log_ui  # noqa: E402
from screens.main_ui import main_ui  # noqa: E402
from screens.sign_ui import sign_ui  # noqa: E402
from screens.skin_ui import skin_ui  # noqa: E402
from screens.tips_ui import tips  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")



def start_scene():
    # The bundles are not loaded yet: this screen draws with copies of the game's art from the
    # built-in resources (ProjectStart registers them and picks the language's pictures).
    loading = screen("ProjectLoadingUI", "ProjectLoadingUI", [
        background("bg_menu"),
        lang("title", (0, 470)),
        plain("manToilet", "manToilet", (-170, -10), size=(298, 458)),
        plain("womanToilet", "womanToilet", (170, -10), size=(298, 458)),
        lang("txtLoading", (0, -400)),
        ui_image("barBg", "loadingBarBg", (0, -520), raycastTarget=False),
        ui_image("bar", "loadingBarFill", (0, -520), imageType="Filled", fillMethod="Horizontal",
                 fillAmount=0, raycastTarget=False),
    ], active=False, extra={"progress": {"node": "bar", "type": "Image"}})
    return {"nodes": [
        # The playfield's 10.8 x 19.2 units stay in view on every screen shape.
        node("Main Camera", [{"type": "Camera", "orthographicSize": 9.6, "minimumWidth": 10.8,
                              "backgroundColor": "#8fd3f4"}], position=[0, 0, -10]),
        # The kit's node and the ad canvas come before "GameStart": loading local bundles
        # creates "Root" inside GameStart's start-up, and GameManager looks both up then.
        # The service kit: its component starts the kit when GameManager activates the node.
        node("LmUtilsPar", [], [node("LmUtils", [{
            "type": "LmUtils",
            "moreGamesWidgetPrefabs": "kit/MoreGamesWidget",
            "privacyWidgetPrefabs": "kit/PrivacyWidget",
            "nativeBannerAdPrefabs": "kit/NativeBannerAd",
            "nativeIntersitialAdPrefabs": "kit/NativeIntersititialAd",
            "nativeIconAdPrefabs": "kit/NativeIconAd"}], active=False)]),
        # The kit's widgets: the same units as the game's screens, so the places they take
        # from the screen's edges are the same on every screen shape.
        node("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920],
                         "screenMatchMode": "expand", "sortingOrder": 100}, rect(stretch=True)]),
        node("GameStart", [{"type": "ProjectStart", "language": 0},
                           {"type": "AssetsBundleManager"}], [
            node("UICanvas", [{"type": "Canvas", "referenceResolution": [1080, 1920],
                               "screenMatchMode": "expand", "sortingOrder": 10},
                              rect(stretch=True)], [loading]),
        ]),
    ]}


def screen_map(screens):
    """The UIManager's "screens": each screen under the name the game looks it up by, its node's
    name with a small first letter ("MainUI" -> "mainUI"); a screen's node and its component
    share one name."""
    return {s["name"][0].lower() + s["name"][1:]: {"node": s["name"], "type": s["name"]}
            for s in screens}


def game_root():
    screens = [loading_ui(), main_ui(), sign_ui(), skin_ui(), game_ui(), game_over_ui(), log_ui()]
    canvas = node("UICanvas", [
        # The whole design fits every screen; taller or wider screens add room around it.
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": "expand",
         "sortingOrder": 10},
        rect(stretch=True),
        {"type": "UIManager", "tipsUI": {"node": "TipsUI", "type": "TipsUI"},
         "screens": screen_map(screens)},
    ], screens + [tips()])
    scenes = node("Scenes", [], [
        node("loadingScene", active=False),
        node("mainScene", active=False),
        node("gameScene", [], drawpath.playfield(), active=False),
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
         "pvpGameControl": {"node": drawpath.CONTROL, "type": "PvPGameControl"},
         "pveGameControl": {"node": drawpath.PVE_CONTROL, "type": "PvEGameControl"},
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

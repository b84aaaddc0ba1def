"""The tips panel."""
from layout import *  # noqa: F401,F403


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

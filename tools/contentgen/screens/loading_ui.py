"""The loading screen."""
from layout import *  # noqa: F401,F403


def loading_ui():
    return screen("LoadingUI", "LoadingUI", [
        background("bg_menu"),
        node("chara", [rect((0, 100)), {"type": "SkeletonGraphic", "skeleton": "skin1",
                                        "animation": "yidong", "loop": True, "scale": 70}]),
        ui_image("barBg", "loadingBarBg", (0, -520)),
        ui_image("bar", "loadingBarFill", (0, -520), imageType="Filled", fillMethod="Horizontal",
                 fillAmount=0),
        lang("txtLoading", (0, -400)),
    ], extra={"progress": {"node": "bar", "type": "Image"}, "chara": "chara"})

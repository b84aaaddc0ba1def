"""The in-game screen."""
from layout import *  # noqa: F401,F403


def game_ui():
    return screen("GameUI", "GameUI", [background("bg_game")])

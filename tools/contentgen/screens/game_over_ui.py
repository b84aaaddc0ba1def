"""The result screen."""
from layout import *  # noqa: F401,F403


def game_over_ui():
    return screen("GameOverUI", "GameOverUI", [background("bg_result_win")])

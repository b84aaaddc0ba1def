"""The skin shop."""
from layout import *  # noqa: F401,F403


def skin_ui():
    return screen("SkinUI", "SkinUI", [background("bg_shop")])

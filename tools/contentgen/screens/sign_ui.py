"""The daily sign-in."""
from layout import *  # noqa: F401,F403


def sign_ui():
    return screen("SignUI", "SignUI", [background("bg_sign")])

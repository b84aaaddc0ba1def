"""The on-screen log panel."""
from layout import *  # noqa: F401,F403


def log_ui():
    return screen("LogUI", "LogUI", [
        node("panel", [rect((0, 600), (1000, 500))], [
            ui_image("panelBg", "logPanel", raycastTarget=False),
            text("logText", "", (0, 0), (940, 440), 28, color="#ffffff", align="UpperLeft"),
            button("btnZhanKai", "btnOk", "BtnZhanKai", (420, 280)),
            button("btnShouQi", "btnClose", "BtnShouQi", (300, 280)),
            button("btnClear", "btnRestart", "BtnClear", (180, 280)),
        ])], extra={"text": {"node": "panel/logText", "type": "Text"}})

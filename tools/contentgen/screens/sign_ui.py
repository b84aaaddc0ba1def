"""The daily sign-in: seven day cards on a panel, the two collect buttons below."""
from layout import *  # noqa: F401,F403

REWARDS = [300, 500, 800, 1000, 1500, 2000, 3000]


def day(n, pos):
    wide = n == 7
    card = "signDay7Bg" if wide else "signDayBg"
    highlight = (488, 288) if wide else (248, 288)
    # "curBg" is drawn over the card (a frame with a light fill), "HasGet" over everything.
    return node("dayItem%d" % n, [rect(pos)], [
        plain("card", card),
        plain("curBg", "signCurBg", size=highlight, active=False),
        lang("day%d" % n, (0, 88)),
        plain("coin", "coin", (0, 0), size=(86, 86)),
        text("reward", str(REWARDS[n - 1]), (0, -84), (220, 70), 48),
        # The collected mark covers the reward line with its own words.
        node("HasGet", [rect()], [
            node("cover", [rect((0, -84), ((436 if wide else 196), 70)),
                           {"type": "Image", "color": "#fff4dc", "raycastTarget": False}]),
            plain("check", "signHasGet"),
            lang("txtHasGet", (0, -84)),
        ], active=False),
    ])


def sign_ui():
    # The panel keeps below the kit's icon corner (y 510 up, x 340 on) and above its banner
    # strip (the bottom 200 units).
    positions = [(-260, 330), (0, 330), (260, 330), (-260, 30), (0, 30), (260, 30), (0, -270)]
    days = node("days", [rect()], [day(i + 1, p) for i, p in enumerate(positions)])
    signs = node("btnSigns", [rect((0, -590))], [
        button("btnSign", "btnCollect", "BtnSign", (-215, 0), [icon_button_label("txtSign")]),
        # The button's picture carries its video mark; the words sit right of it.
        button("btnDoubleSign", "btnDouble", "BtnDoubleSign", (215, 0),
               [icon_button_label("txtDoubleSign")]),
    ])
    ribbon, coins, back = pop_up_header()
    words = ["ribbon/title", "hint/txtHint", "btnSigns/btnSign/txtSign",
             "btnSigns/btnDoubleSign/txtDoubleSign"]
    for i in range(7):
        words += ["days/dayItem%d/day%d" % (i + 1, i + 1), "days/dayItem%d/HasGet/txtHasGet" % (i + 1)]
    fields = {
        "goldCoinsTex": {"node": "coins/goldCoinsTex", "type": "Text"},
        "dayNodes": ["days/dayItem%d" % (i + 1) for i in range(7)],
        "btnSigns": "btnSigns",
        "languageImgObjs": words,
    }
    return screen("SignUI", "SignUI", [
        background("bg_sign"),
        plain("panel", "panel_sign", (0, -115)),
        ribbon, coins, back, days,
        node("hint", [rect((0, -455))], [lang("txtHint", (0, 0))]),
        signs,
    ], extra=fields)

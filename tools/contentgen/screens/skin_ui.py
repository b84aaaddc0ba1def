"""The skin shop: two tabs over a panel of item cards (7 character skins, 6 toilets)."""
from layout import *  # noqa: F401,F403

SKINS = 7
TOILETS = 6
COLUMNS = 3
CARD_DX, CARD_DY = 300, 400
FIRST_ROW_Y = 400  # relative to the panel's centre
CARDS_SCALE = [0.95, 0.95, 1]


def card_pos(i):
    row, col = divmod(i, COLUMNS)
    return ((col - 1) * CARD_DX, FIRST_ROW_Y - row * CARD_DY)


def item(name, pos, picture_size):
    """One shop card: the card is the button; the groups below show owned / not owned."""
    # The two owned faces are language pictures drawn as whole buttons.
    own = node("own", [rect((0, -112))], [lang("imgUsing", (0, 0)), lang("imgUse", (0, 0))])
    not_own = node("notOwn", [rect((0, -112))], [
        plain("buy", "btnBuy", children=[
            node("coin", [rect((-78, 0), (60, 60)), image("coin", native=False, raycastTarget=False)]),
            text("priceTex", "0", (28, 0), (150, 80), 44, color="#ffffff"),
        ]),
        plain("ad", "btnVideo", children=[
            node("iconVideo", [rect((-78, 0), (74, 60)),
                               image("iconVideo", native=False, raycastTarget=False)]),
            text("watchTxt", "0/0", (28, 0), (150, 80), 44, color="#ffffff"),
        ], active=False),
    ], active=False)
    picture = node("imgToiletOrSkin", [rect((0, 58), picture_size),
                                      image("", native=False, raycastTarget=False)])
    return node(name, [rect(pos), image("shopItemBg"), {"type": "Button"}],
                [picture, own, not_own])


def tab(name, handler, pos, select, not_select, words):
    # The tab's own image is invisible: it only takes the press for its faces.
    return node(name, [rect(pos, (344, 128)), image("tabSelect", native=False, color=[1, 1, 1, 0]),
                       {"type": "Button", "onClick": handler}], [
        plain(select, "tabSelect"),
        plain(not_select, "tabNotSelect", active=False),
        lang(words, (0, 4)),
    ])


def skin_ui():
    skins = [item("skin%d" % (i + 1), card_pos(i), (150, 198)) for i in range(SKINS)]
    toilets = [item("toilet%d" % (i + 1), card_pos(i), (170, 199)) for i in range(TOILETS)]
    # The panel rests between the tabs and the kit's banner strip (the bottom 200 units).
    lists = node("lists", [rect((0, -134))], [
        plain("panel", "shopPanel"),
        # The cards at 0.95 keep a margin inside the panel's inner frame.
        node("skinList", [rect()], skins, scale=CARDS_SCALE),
        node("toiletList", [rect()], toilets, active=False, scale=CARDS_SCALE),
    ])
    # Left of the kit's icon corner (x above 340, y 510 to 710).
    tabs = node("tabs", [rect((-20, 540))], [
        tab("tabSkin", "BtnSkinPage", (-180, 0), "skinSelect", "skinNotSelect", "txtSkinTab"),
        tab("tabToilet", "BtnToiletPage", (180, 0), "toiletSelect", "toiletNotSelect",
            "txtToiletTab"),
    ])
    ribbon, coins, back = pop_up_header()
    item_words = []
    for kind, count in (("skinList/skin", SKINS), ("toiletList/toilet", TOILETS)):
        for i in range(count):
            base = "lists/%s%d/own/" % (kind, i + 1)
            item_words += [base + "imgUsing", base + "imgUse"]
    fields = {
        "skinSelect": "tabs/tabSkin/skinSelect",
        "skinNotSelect": "tabs/tabSkin/skinNotSelect",
        "toiletSelect": "tabs/tabToilet/toiletSelect",
        "toiletNotSelect": "tabs/tabToilet/toiletNotSelect",
        "goldCoinsTex": {"node": "coins/goldCoinsTex", "type": "Text"},
        "skinList": "lists/skinList",
        "toiletList": "lists/toiletList",
        "skinNodes": ["lists/skinList/skin%d" % (i + 1) for i in range(SKINS)],
        "toiletNodes": ["lists/toiletList/toilet%d" % (i + 1) for i in range(TOILETS)],
        "languageImgObjs": ["ribbon/title", "tabs/tabSkin/txtSkinTab",
                            "tabs/tabToilet/txtToiletTab"] + item_words,
    }
    return screen("SkinUI", "SkinUI", [background("bg_shop"), ribbon, coins, back, tabs, lists],
                  extra=fields)

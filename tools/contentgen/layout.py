"""Building blocks of scene data: nodes, rect transforms, images, buttons, texts.

UI positions are canvas units of the 1080x1920 design resolution, relative to the parent's centre.
"""


def node(name, components=(), children=(), active=True, position=None, tag=None, scale=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if position is not None:
        n["position"] = position
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def rect(pos=(0, 0), size=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    elif size:
        r["sizeDelta"] = list(size)
    r["anchoredPosition"] = list(pos)
    return r


DESIGN_HALF_HEIGHT = 960


def pin_top(n):
    """Keeps a node's distance from the top edge of its (full-screen) parent as in the design,
    so on taller screens it moves up with the edge; the kit's icon is placed from that edge too.
    Returns the node."""
    for c in n.get("components", []):
        if c["type"] == "RectTransform":
            c["anchorMin"] = [0.5, 1]
            c["anchorMax"] = [0.5, 1]
            x, y = c.get("anchoredPosition", [0, 0])
            c["anchoredPosition"] = [x, y - DESIGN_HALF_HEIGHT]
    return n


def image(sprite, native=True, **extra):
    c = {"type": "Image", "sprite": sprite}
    if native:
        c["setNativeSize"] = True
    c.update(extra)
    return c


def ui_image(name, sprite, pos=(0, 0), children=(), active=True, **extra):
    return node(name, [rect(pos), image(sprite, **extra)], children, active)


def button(name, sprite, handler, pos, children=()):
    return node(name, [rect(pos), image(sprite), {"type": "Button", "onClick": handler}], children)


def text(name, value, pos, size, font_size, color="#5a3a1e", align="MiddleCenter"):
    return node(name, [rect(pos, size), {"type": "Text", "text": value, "fontSize": font_size,
                                          "color": color, "alignment": align}])


def lang(name, pos):
    # A language picture: the screen sets its sprite by its own name.
    return node(name, [rect(pos), {"type": "Image", "raycastTarget": False}])


# The wide buttons (392 x 152 pictures) carry their icon at the left end, up to 121 px from the
# picture's left edge; their words sit in the rest, from 131 to 358 px, on the body's middle line.
ICON_BUTTON_LABEL_SPOT = (48, 4)
ICON_BUTTON_LABEL_SCALE = 0.8


def icon_button_label(name):
    """The words of a wide button with an icon: a language picture right of the icon, drawn at
    0.8 so the widest word of either language (up to 293 px wide) stays clear of the icon and of
    the button's round right end."""
    n = lang(name, ICON_BUTTON_LABEL_SPOT)
    n["scale"] = [ICON_BUTTON_LABEL_SCALE, ICON_BUTTON_LABEL_SCALE, 1]
    return n


def digits(prefix, pos, scale=1.0):
    """Tens and units pictures side by side; `scale` shrinks both (and their spacing) to fit a
    plate."""
    dx = 34 * scale
    pair = [ui_image(prefix + "Shi", "1", (pos[0] - dx, pos[1]), raycastTarget=False),
            ui_image(prefix + "Ge", "1", (pos[0] + dx, pos[1]), raycastTarget=False)]
    if scale != 1.0:
        for n in pair:
            n["scale"] = [scale, scale, 1]
    return pair


def screen(name, component, children, active=False, extra=None):
    c = {"type": component}
    c.update(extra or {})
    return node(name, [rect(stretch=True), c], children, active)


def background(sprite):
    """A full-screen picture: a little larger than the design size, so no edge shows, and
    growing with its shape kept to cover screens taller or wider than the design."""
    r = rect((0, 0), (1104, 1944))
    r["cover"] = True
    return node("bg", [r, image(sprite, native=False)])


def plain(name, sprite, pos=(0, 0), children=(), active=True, size=None):
    """A picture that takes no press; `size` stretches it, else it keeps its own size."""
    if size:
        return node(name, [rect(pos, size), image(sprite, native=False, raycastTarget=False)],
                    children, active)
    return ui_image(name, sprite, pos, children, active, raycastTarget=False)


def pop_up_header():
    """The top of the shop and the sign-in: the title ribbon, the coin bar and the back button."""
    # A little left of the middle: the kit's icon corner starts at x 340.
    ribbon = plain("ribbon", "ribbon", (-20, 720), [lang("title", (0, 10))])
    coins = pin_top(node("coins", [rect((300, 880))], [
        plain("coinBar", "coinBar"),
        plain("coin", "coin", (-110, 0)),
        text("goldCoinsTex", "0", (40, 0), (220, 90), 56, color="#ffffff"),
    ]))
    back = pin_top(button("btnBack", "btnBack", "BtnBack", (-440, 870)))
    return ribbon, coins, back

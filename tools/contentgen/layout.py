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


def digits(prefix, pos):
    return [ui_image(prefix + "Shi", "1", (pos[0] - 34, pos[1]), raycastTarget=False),
            ui_image(prefix + "Ge", "1", (pos[0] + 34, pos[1]), raycastTarget=False)]


def screen(name, component, children, active=False, extra=None):
    c = {"type": component}
    c.update(extra or {})
    return node(name, [rect(stretch=True), c], children, active)


def background(sprite):
    """A full-screen picture (a little larger than the design size, so no edge shows)."""
    return node("bg", [rect((0, 0), (1104, 1944)), image(sprite, native=False)])

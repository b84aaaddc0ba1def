"""The game's numbers the generators share with it, read from the game's own header
(game/shell/const.h), so that there is one place to change them."""
import os
import re

CONST_H = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game", "shell",
                       "const.h")


def int_constant(name, path=CONST_H):
    """The value of `static constexpr int NAME = VALUE;` in the header; fails when it has none."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.findall(r"\bstatic\s+constexpr\s+int\s+%s\s*=\s*(\d+)\s*;" % re.escape(name), text)
    if len(found) != 1:
        raise ValueError("%s: expected one 'static constexpr int %s = N;', found %d"
                         % (path, name, len(found)))
    return int(found[0])


MAX_PVP_LEVEL = int_constant("MaxPvPLevel")  # draw-path levels
MAX_PVE_LEVEL = int_constant("MaxPvELevel")  # cut levels

"""Canvas widgets of the menus, styled like a mobile game's: raised buttons
with an outline, a darker lip and a soft shadow, dark cards for the panels,
titles with a drop shadow, the padlock of a locked tile.

Rects are fractions of the screen (x, y, width, height), kept to four
decimals: a thousandth of the width is more than a pixel at 1280x720, and
the outlines are only four pixels thick.

Widget layers: decorations of a button sit one to three layers below it, so
the button itself stays the topmost thing under the pointer (a visible panel
or image catches the pointer, a text does not).
"""

from gameplay.primitives import obj

WHITE = [1, 1, 1, 1]
INK = [0.08, 0.1, 0.18, 1]
ORANGE = [0.98, 0.45, 0.08, 1]
RED = [0.86, 0.16, 0.12, 1]
GREEN = [0.2, 0.72, 0.25, 1]
BLUE = [0.16, 0.5, 0.9, 1]
TEAL = [0.1, 0.62, 0.72, 1]
GREY = [0.45, 0.5, 0.6, 1]
GOLD = [1.0, 0.78, 0.15, 1]
NAVY = [0.12, 0.2, 0.42, 1]
PURPLE = [0.5, 0.3, 0.8, 1]
TITLE = [1.0, 0.72, 0.12, 1]


def r4(rect):
    return [round(v, 4) for v in rect]


def panel(name, rect, color, layer, children=None, active=True):
    return obj(name, comps=[{"type": "Panel", "rect": r4(rect), "color": color, "layer": layer}],
               children=children, active=active)


def text(name, s, rect, size, color, layer, align=1):
    return obj(name, comps=[{"type": "Text", "text": s, "rect": r4(rect), "fontSize": size,
                             "color": color, "layer": layer, "align": align}])


def shade(c, f):
    return [round(min(1.0, c[0] * f), 3), round(min(1.0, c[1] * f), 3), round(min(1.0, c[2] * f), 3), c[3]]


def decor(rect, face, layer, lip=0.011):
    """Outline, lip and shadow under a raised button or tile of `rect`."""
    x, y, w, h = rect
    ox, oy = 0.0032, 0.0055  # outline thickness: ~4 px either way at 1280x720
    return [
        panel("Shadow", (x + 0.004, y + lip + 0.012, w, h), [0.0, 0.02, 0.08, 0.32], layer - 3),
        panel("Outline", (x - ox, y - oy, w + 2 * ox, h + lip + 2 * oy), shade(face, 0.3) + [], layer - 2),
        panel("Lip", (x, y + lip, w, h), shade(face, 0.62), layer - 1),
    ]


def on(target, kind, op, arg=None):
    b = {"target": target, "type": kind, "op": op}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, label, rect, face, clicks, layer, extra=None, active=True, lip=0.011):
    """A raised button: its decorations are children so they hide with it."""
    comp = {"type": "Button", "label": label, "rect": r4(rect), "color": face, "onClick": clicks, "layer": layer}
    return obj(name, comps=[comp], children=decor(rect, face, layer, lip) + (extra or []), active=active)


def title(name, s, rect, size, color, layer, shadow=(0.05, 0.08, 0.2, 0.85), off=(0.0035, 0.0075)):
    """A title with a drop shadow: the same text twice, the shadow offset down and right."""
    x, y, w, h = rect
    t = text(name, s, rect, size, color, layer)
    t["children"] = [text("Shadow", s, (x + off[0], y + off[1], w, h), size, list(shadow), layer - 1)]
    return t


def card(name, rect, layer, children, active=True, header=None, color=None, dim=True):
    """A modal card: dims the screen, dark body with a light rim and an optional coloured header band.
    Over the dim the body is opaque: at 0.97 it let through 3 % of the dimmed
    scene (at most 5 of 255 levels in a screenshot), and the whole 3D view was
    shaded under it; the renderer leaves out what opaque UI covers."""
    x, y, w, h = rect
    body = color or [0.09, 0.13, 0.24, 1 if dim else 0.97]
    kids = []
    if dim:
        kids.append(panel("Dim", (0, 0, 1, 1), [0.0, 0.02, 0.06, 0.55], layer - 3))
    kids.append(panel("Rim", (x - 0.004, y - 0.007, w + 0.008, h + 0.014), [0.55, 0.75, 0.95, 0.9], layer - 2))
    kids.append(panel("Shadow", (x + 0.006, y + 0.02, w, h), [0.0, 0.0, 0.05, 0.45], layer - 3))
    if header:
        kids.append(panel("Header", (x, y, w, 0.11), header, layer + 1))
    return obj(name, comps=[{"type": "Panel", "rect": r4(rect), "color": body, "layer": layer}],
               children=kids + children, active=active)


def lock_icon(cx, cy, layer, size=1.0):
    """The lock of a locked tile: a gold padlock over a frosted veil. The Image
    itself is the padlock's body; the veil, shackle and keyhole are its
    children, so they hide with it when the level opens."""
    bw, bh = 0.05 * size, 0.062 * size
    bx, by = cx - bw / 2, cy - bh / 2 + 0.012 * size
    sw = bw * 0.62  # shackle outer width
    sx = cx - sw / 2
    st = 0.0085 * size  # shackle bar thickness (x); y is the same in pixels
    sty = st * 16 / 9
    sh = 0.034 * size
    dark = [0.45, 0.3, 0.02, 1]
    lock = obj("Lock", comps=[{"type": "Image", "picture": "lock", "rect": r4((bx, by, bw, bh)),
                                "color": GOLD, "layer": layer}])
    lock["children"] = [
        panel("Shadow", (bx + 0.003, by + 0.006, bw, bh), [0.0, 0.0, 0.0, 0.35], layer - 3),
        panel("ShackleL", (sx, by - sh, st, sh + 0.004), [0.72, 0.74, 0.8, 1], layer - 1),
        panel("ShackleR", (sx + sw - st, by - sh, st, sh + 0.004), [0.72, 0.74, 0.8, 1], layer - 1),
        panel("ShackleTop", (sx, by - sh, sw, sty), [0.72, 0.74, 0.8, 1], layer - 1),
        panel("Rim", (bx - 0.002, by - 0.0035, bw + 0.004, bh + 0.007), dark, layer - 1),
        panel("Shine", (bx + 0.004, by + 0.006, bw - 0.008, bh * 0.22), [1.0, 0.92, 0.55, 1], layer + 1),
        panel("Keyhole", (cx - 0.005, by + bh * 0.45, 0.01, bh * 0.3), [0.25, 0.15, 0.02, 1], layer + 1),
    ]
    return lock


def selection_frame(L, title_text):
    return [
        panel("TopBar", (0, 0, 1, 0.135), [0.06, 0.1, 0.22, 0.78], L - 8),
        panel("TopBarEdge", (0, 0.135, 1, 0.008), [0.98, 0.45, 0.08, 1], L - 8),
        title("Title", title_text, (0.2, 0.015, 0.6, 0.11), 52, TITLE, L + 3),
    ]


def arrows(S, kind, L):
    return [
        button("PrevBtn", "<", (0.035, 0.41, 0.08, 0.15), ORANGE, [on(S, kind, "prevCar")], L + 4, lip=0.014),
        button("NextBtn", ">", (0.885, 0.41, 0.08, 0.15), ORANGE, [on(S, kind, "nextCar")], L + 4, lip=0.014),
    ]

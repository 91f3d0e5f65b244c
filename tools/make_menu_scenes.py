#!/usr/bin/env python3
"""Writes the four menu scenes: content/scenes/MainMenu.json, LevelSelection.json,
CharacterSelection.json and VehicleSelection.json.

Each scene is a snowy 3D backdrop built from primitive meshes (a gradient sky
wall, hills, pines, houses, the fire truck) under a canvas of widgets styled
like a mobile game's menus: raised buttons with an outline, a darker lip and a
soft shadow, dark rounded-looking cards for the panels, titles with a drop
shadow. Run from anywhere:

    python3 tools/make_menu_scenes.py [--out DIR]

DIR defaults to content/scenes.
Standard library only; the output is deterministic.

What the behaviours and tests rely on (and this script must keep): every
object path a behaviour field or a test names (/Menu, /Selection, /Canvas/...,
/Stage/CharacterN, /LargeCar, /SmallCar), each button's onClick binding and
label, each level button's Lock child, which objects start hidden.

Widget layers: decorations of a button sit one to three layers below it, so
the button itself stays the topmost thing under the pointer (a visible panel
or image catches the pointer, a text does not). The UI draws a native ad at
layer 0, so in the level selection the loading screen is at layer 0 and every
other widget below it (negative layers).

World frame: y up, z forward (away from the menu camera), x right; metres.
"""

import argparse
import json
import math
import os

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")


# ------------------------------------------------------------------ helpers

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def mesh(kind, mat):
    return {"type": "MeshRenderer", "mesh": kind, "materials": [mat]}


def part(name, kind, mat, pos, scale, rot=None):
    return obj(name, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, mat)])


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
    """A modal card: dims the screen, dark body with a light rim and an optional coloured header band."""
    x, y, w, h = rect
    body = color or [0.09, 0.13, 0.24, 0.97]
    kids = []
    if dim:
        kids.append(panel("Dim", (0, 0, 1, 1), [0.0, 0.02, 0.06, 0.55], layer - 3))
    kids.append(panel("Rim", (x - 0.004, y - 0.007, w + 0.008, h + 0.014), [0.55, 0.75, 0.95, 0.9], layer - 2))
    kids.append(panel("Shadow", (x + 0.006, y + 0.02, w, h), [0.0, 0.0, 0.05, 0.45], layer - 3))
    if header:
        kids.append(panel("Header", (x, y, w, 0.11), header, layer + 1))
    return obj(name, comps=[{"type": "Panel", "rect": r4(rect), "color": body, "layer": layer}],
               children=kids + children, active=active)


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

MATERIALS = {
    "snow": {"color": [0.9, 0.93, 0.98, 1]},
    "snowShade": {"color": [0.8, 0.86, 0.95, 1]},
    "hill": {"color": [0.86, 0.9, 0.97, 1]},
    "mountain": {"color": [0.55, 0.62, 0.75, 1]},
    "road": {"color": [0.32, 0.34, 0.4, 1]},
    "pine": {"color": [0.09, 0.33, 0.22, 1]},
    "pineDark": {"color": [0.06, 0.25, 0.18, 1]},
    "trunk": {"color": [0.38, 0.24, 0.14, 1]},
    "truckRed": {"color": [0.85, 0.1, 0.08, 1]},
    "chassis": {"color": [0.16, 0.16, 0.19, 1]},
    "tyre": {"color": [0.07, 0.07, 0.08, 1]},
    "chrome": {"color": [0.78, 0.8, 0.84, 1]},
    "glass": {"color": [0.14, 0.24, 0.36, 1]},
    "stripe": {"color": [0.98, 0.92, 0.3, 1]},
    "shutter": {"color": [0.55, 0.58, 0.64, 1]},
    "ladder": {"color": [0.7, 0.72, 0.76, 1]},
    "lens": {"color": [0.25, 0.05, 0.06, 1]},
    "sirenRed": {"color": [1.0, 0.12, 0.1, 1], "emission": 1.0},
    "sirenBlue": {"color": [0.15, 0.4, 1.0, 1], "emission": 1.0},
    "headlight": {"color": [1.0, 0.96, 0.75, 1], "emission": 1.0},
    "window": {"color": [1.0, 0.8, 0.4, 1], "emission": 0.9},
    "wallA": {"color": [0.62, 0.34, 0.24, 1]},
    "wallB": {"color": [0.85, 0.78, 0.62, 1]},
    "wallC": {"color": [0.36, 0.46, 0.62, 1]},
    "wallBurnt": {"color": [0.3, 0.22, 0.2, 1]},
    "roof": {"color": [0.95, 0.97, 1.0, 1]},
    "door": {"color": [0.3, 0.18, 0.1, 1]},
    "fireOuter": {"color": [1.0, 0.38, 0.05, 0.88], "emission": 1.0},
    "fireCore": {"color": [1.0, 0.86, 0.25, 0.95], "emission": 1.0},
    "ember": {"color": [1.0, 0.55, 0.1, 0.35], "emission": 1.0},
    "smoke": {"color": [0.28, 0.28, 0.32, 0.45]},
    "sunDisc": {"color": [1.0, 0.93, 0.75, 1], "emission": 1.0},
    "sunHalo": {"color": [1.0, 0.85, 0.6, 0.3], "emission": 1.0},
    "turntable": {"color": [0.22, 0.25, 0.32, 1]},
    "turntableRim": {"color": [0.95, 0.55, 0.1, 1], "emission": 0.6},
    "turntableStripe": {"color": [0.35, 0.4, 0.5, 1]},
    "spot": {"color": [0.7, 0.85, 1.0, 0.18], "emission": 1.0},
}

# Sky colour stops, bottom (horizon) to top: a clear winter evening; the
# bands in between are interpolated.
SKY_STOPS = [
    [0.99, 0.82, 0.62], [0.96, 0.8, 0.7], [0.86, 0.8, 0.82], [0.72, 0.77, 0.9],
    [0.58, 0.7, 0.9], [0.45, 0.6, 0.88], [0.34, 0.5, 0.84], [0.26, 0.4, 0.76],
    [0.2, 0.32, 0.68], [0.16, 0.26, 0.6],
]


def _bands(stops, n):
    out = []
    for i in range(n):
        t = i / (n - 1) * (len(stops) - 1)
        k = min(int(t), len(stops) - 2)
        f = t - k
        out.append([round(stops[k][j] * (1 - f) + stops[k + 1][j] * f, 3) for j in range(3)])
    return out


SKY = _bands(SKY_STOPS, 40)
HORIZON = SKY[0] + [1]


def materials(extra=None):
    m = dict(MATERIALS)
    for i, c in enumerate(SKY):
        m["sky%d" % i] = {"color": c + [1], "emission": 1.0}
    if extra:
        m.update(extra)
    return m


# ------------------------------------------------------------------ 3D pieces

def sky_wall(z=40.0, base=-1.0, band=1.2, width=220.0):
    """Flat gradient sky behind everything, near enough to stay out of the fog."""
    kids = []
    for i in range(len(SKY)):
        kids.append(part("Band%d" % i, "cube", "sky%d" % i, (0, base + band * (i + 0.5), z), (width, band, 0.5)))
    # The top band runs on upwards so a tall view never sees past it.
    kids[-1]["position"][1] += band * 20
    kids[-1]["scale"][1] = band * 41
    return obj("Sky", children=kids)


def sky_ring(radius=44.0, base=-1.0, band=2.0):
    """The sky as nested, inside-out cylinders (negative x scale turns them
    inside out): seen from any direction, for the turntable scenes."""
    kids = []
    for i in range(len(SKY)):
        r = radius - i * 0.4  # higher bands a little inside, so each covers the one below's top edge
        top = base + band * (i + 1)
        h = top - (base - 5.0) if i == 0 else band
        cy = top - h / 2.0
        if i == len(SKY) - 1:
            h += 60.0
            cy += 30.0
        kids.append(part("Band%d" % i, "cylinder", "sky%d" % i, (0, cy, 0), (-2 * r, h / 2.0, 2 * r)))
    return obj("Sky", children=kids)


def sun(pos, size):
    return obj("SunDisc", pos=pos, children=[
        part("Halo", "sphere", "sunHalo", (0, 0, 0.5), (size * 2.4, size * 2.4, 0.2)),
        part("Disc", "sphere", "sunDisc", (0, 0, 0), (size, size, 0.2)),
    ])


def pine(name, pos, s=1.0, yaw=0.0):
    tiers = []
    for i, (w, y) in enumerate([(2.6, 1.2), (2.1, 2.2), (1.5, 3.1), (0.9, 3.9)]):
        mat = "pine" if i % 2 == 0 else "pineDark"
        tiers.append(part("Tier%d" % i, "cone", mat, (0, y, 0), (w, 1.5, w)))
        tiers.append(part("Snow%d" % i, "cone", "roof", (0, y + 0.75, 0), (w * 0.45, 0.55, w * 0.45)))
    return obj(name, pos=pos, rot=(0, yaw, 0), scale=(s, s, s),
               children=[part("Trunk", "cylinder", "trunk", (0, 0.5, 0), (0.35, 0.5, 0.35))] + tiers)


def house(name, pos, wall, w=4.0, d=4.0, h=3.0, yaw=0.0, lit=True):
    kids = [
        part("Walls", "cube", wall, (0, h / 2, 0), (w, h, d)),
        # A gable roof: a cube turned 45 degrees about the ridge, snow on top.
        part("Roof", "cube", "roof", (0, h, 0), (w + 0.5, w * 0.72, w * 0.72), rot=(0, 0, 45)),
        part("Door", "cube", "door", (0, 0.9, -d / 2 - 0.03), (0.9, 1.8, 0.08)),
        part("Chimney", "cube", "wallA", (w * 0.25, h + w * 0.45, d * 0.2), (0.5, 1.2, 0.5)),
        part("ChimneySnow", "cube", "roof", (w * 0.25, h + w * 0.45 + 0.65, d * 0.2), (0.6, 0.15, 0.6)),
    ]
    kids[1]["scale"] = [round(w * 0.707, 3), round(w * 0.707, 3), d + 0.5]
    kids[1]["rotation"] = [0, 0, 45]
    if lit:
        for i, x in enumerate((-w * 0.3, w * 0.3)):
            kids.append(part("Window%d" % i, "cube", "window", (x, h * 0.55, -d / 2 - 0.03), (0.8, 0.8, 0.06)))
    return obj(name, pos=pos, rot=(0, yaw, 0), children=kids)


def fire(name, pos, s=1.0):
    """Flames of stacked emissive cones and spheres, embers and smoke, with an orange point light."""
    kids = [
        obj("Glow", pos=(0, 1.2, -1.0), comps=[{"type": "Light", "kind": 1, "color": [1.0, 0.55, 0.2, 1],
                                                   "intensity": 2.2, "range": 14.0}]),
        part("Embers", "sphere", "ember", (0, 0.9, 0), (4.2, 2.6, 4.2)),
    ]
    flames = [(-0.9, 0, 1.0, 2.6), (0.7, 0.2, 1.2, 3.2), (0.0, -0.4, 1.5, 4.0), (-0.3, 0.6, 0.9, 2.2), (1.2, -0.3, 0.8, 1.9)]
    for i, (x, z, w, h) in enumerate(flames):
        kids.append(part("Flame%d" % i, "cone", "fireOuter", (x, 0, z), (w, h, w)))
        kids.append(part("Core%d" % i, "cone", "fireCore", (x, 0, z - 0.05), (w * 0.55, h * 0.6, w * 0.55)))
    for i, (x, y, r) in enumerate([(0.2, 5.0, 1.6), (0.8, 6.6, 2.2), (1.6, 8.4, 2.8)]):
        kids.append(part("Smoke%d" % i, "sphere", "smoke", (x, y, 0.5), (r, r * 0.8, r)))
    return obj(name, pos=pos, scale=(s, s, s), children=kids)


def hill(name, pos, sx, sy, sz, mat="hill"):
    return part(name, "sphere", mat, pos, (sx, sy, sz))


def mountain(name, pos, w, h):
    return obj(name, pos=pos, children=[
        part("Rock", "cone", "mountain", (0, 0, 0), (w, h, w)),
        part("Cap", "cone", "roof", (0, h * 0.58, 0), (w * 0.43, h * 0.43, w * 0.43)),
    ])


def wheel(name, x, z, r=1.0):
    return obj(name, pos=(x, 0.5 * r, z), children=[
        part("Tyre", "cylinder", "tyre", (0, 0, 0), (r, 0.2, r), rot=(0, 0, 90)),
        part("Hub", "cylinder", "chrome", (0.05 if x > 0 else -0.05, 0, 0), (r * 0.5, 0.2, r * 0.5), rot=(0, 0, 90)),
    ])


def snowman(name, pos, yaw=0.0):
    return obj(name, pos=pos, rot=(0, yaw, 0), children=[
        part("Base", "sphere", "snow", (0, 0.7, 0), (1.5, 1.4, 1.5)),
        part("Middle", "sphere", "snow", (0, 1.75, 0), (1.1, 1.0, 1.1)),
        part("Head", "sphere", "snow", (0, 2.55, 0), (0.75, 0.75, 0.75)),
        part("Nose", "cone", "fireOuter", (0, 2.55, -0.45), (0.12, 0.35, 0.12), rot=(-90, 0, 0)),
        part("Hat", "cylinder", "chassis", (0, 3.05, 0), (0.5, 0.25, 0.5)),
        part("Brim", "cylinder", "chassis", (0, 2.85, 0), (0.75, 0.03, 0.75)),
        part("Scarf", "cylinder", "truckRed", (0, 2.2, 0), (0.8, 0.08, 0.8)),
    ])


def fire_truck(name, pos, yaw, body="truckRed", siren=True, ladder=True, root_extra=None, active=True, scale=1.0):
    """The fire truck: chassis, cab, body with a stripe, ladder and the siren bar with four blinking lamps."""
    p = "/" + name if root_extra is None else root_extra
    kids = [
        part("Chassis", "cube", "chassis", (0, 0.75, 0), (2.2, 0.45, 6.4)),
        part("Body", "cube", body, (0, 1.8, -1.05), (2.3, 1.7, 4.1)),
        part("Cab", "cube", body, (0, 1.75, 2.05), (2.3, 1.55, 1.9)),
        part("CabRoof", "cube", body, (0, 2.62, 1.9), (2.2, 0.2, 1.6)),
        part("Windshield", "cube", "glass", (0, 2.05, 3.0), (2.05, 0.8, 0.06)),
        part("WindowL", "cube", "glass", (-1.16, 2.05, 2.2), (0.06, 0.7, 1.1)),
        part("WindowR", "cube", "glass", (1.16, 2.05, 2.2), (0.06, 0.7, 1.1)),
        part("Stripe", "cube", "stripe", (0, 1.32, 0.45), (2.36, 0.16, 6.05)),
        part("Bumper", "cube", "chrome", (0, 0.75, 3.22), (2.3, 0.32, 0.2)),
        part("Grille", "cube", "chrome", (0, 1.3, 3.02), (1.1, 0.5, 0.06)),
        part("HeadlightL", "cube", "headlight", (-0.8, 1.25, 3.02), (0.4, 0.28, 0.06)),
        part("HeadlightR", "cube", "headlight", (0.8, 1.25, 3.02), (0.4, 0.28, 0.06)),
        part("Locker", "cube", "shutter", (-1.17, 1.9, -1.0), (0.04, 1.1, 3.4)),
        part("LockerR", "cube", "shutter", (1.17, 1.9, -1.0), (0.04, 1.1, 3.4)),
    ]
    for i, (x, z) in enumerate([(-1.05, 2.05), (1.05, 2.05), (-1.05, -1.3), (1.05, -1.3), (-1.05, -2.5), (1.05, -2.5)]):
        kids.append(wheel("Wheel%d" % i, x, z, 1.0))
    if ladder:
        rails = [part("RailL", "cube", "ladder", (-0.45, 2.92, -0.9), (0.09, 0.12, 4.8)),
                 part("RailR", "cube", "ladder", (0.45, 2.92, -0.9), (0.09, 0.12, 4.8)),
                 part("Turret", "cube", "chassis", (0, 2.78, -2.6), (1.2, 0.28, 1.0))]
        for i in range(9):
            rails.append(part("Rung%d" % i, "cube", "ladder", (0, 2.92, -3.1 + i * 0.55), (0.9, 0.06, 0.06)))
        kids += rails
    if siren:
        lamps = []
        for i, x in enumerate((-0.63, -0.21, 0.21, 0.63)):
            lamps.append(part("Lamp%d" % i, "cube", "sirenRed" if i % 2 == 0 else "sirenBlue", (x, 0.06, 0),
                              (0.38, 0.2, 0.34)))
        lenses = [part("Lens%d" % i, "cube", "lens", (x, 0.04, 0), (0.36, 0.16, 0.3))
                  for i, x in enumerate((-0.63, -0.21, 0.21, 0.63))]
        kids.append(obj("Siren", pos=(0, 2.8, 1.95), comps=[
            {"type": "SirenScript", "siren": [p + "/Siren/Lamp%d" % i for i in range(4)]},
        ], children=[part("Bar", "cube", "chassis", (0, -0.06, 0), (1.75, 0.1, 0.4))] + lenses + lamps))
    o = obj(name, pos=pos, rot=(0, yaw, 0), children=kids, active=active)
    if scale != 1.0:
        o["scale"] = [scale, scale, scale]
    return o


def camera(pos, rot, clear=None, fov=None, far=None, extra=None):
    cam = {"type": "Camera", "clearColor": clear or HORIZON}
    if fov:
        cam["fieldOfView"] = fov
    if far:
        cam["farClip"] = far
    comps = [cam, {"type": "AudioListener"}] + (extra or [])
    return obj("MainCamera", pos=pos, rot=rot, comps=comps, tag="MainCamera")


def lights():
    return [
        obj("Sun", rot=(35, 40, 0), comps=[{"type": "Light", "kind": 0, "color": [1.0, 0.9, 0.78, 1],
                                               "intensity": 0.95}]),
        obj("SkyFill", rot=(60, 20, 0), comps=[{"type": "Light", "kind": 0, "color": [0.55, 0.65, 0.9, 1],
                                                   "intensity": 0.35}]),
    ]


def ground(size=30.0):
    return part("Ground", "plane", "snow", (0, 0, 0), (size, 1, size))


def scenery_back():
    """Hills, mountains, pines and houses between the stage and the sky wall."""
    return obj("Scenery", children=[
        mountain("MountainL", (-30, -1, 37), 24, 13),
        mountain("MountainC", (-6, -1, 38.5), 26, 10),
        mountain("MountainR", (20, -1, 37), 28, 15),
        hill("HillL", (-22, -3, 30), 34, 10, 14),
        hill("HillC", (2, -3.5, 33), 40, 9, 12),
        hill("HillR", (26, -3, 28), 30, 11, 14),
        hill("DriftL", (-14, -1.2, 14), 14, 3.2, 6, "snowShade"),
        hill("DriftR", (16, -1.2, 12), 16, 3.6, 7, "snowShade"),
    ])


def write(folder, name, scene):
    path = os.path.join(folder, name + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def village():
    """The snowy village behind the menus: sky, mountains, hills, the road,
    houses (one of them burning), pines and snow drifts."""
    return [
        sky_wall(),
        sun((-26, 8, 39), 4.0),
        ground(),
        part("Road", "cube", "road", (0, 0.01, 0.6), (90, 0.02, 5.5), rot=(0, 6, 0)),
        part("RoadLine", "cube", "snowShade", (0, 0.03, 0.6), (90, 0.02, 0.18), rot=(0, 6, 0)),
        part("Bank", "cube", "snowShade", (0, 0.1, 3.6), (90, 0.25, 0.6), rot=(0, 6, 0)),
        scenery_back(),
        obj("Village", children=[
            house("HouseBurning", (-0.5, 0, 17), "wallBurnt", 5, 5, 3.4, yaw=-10, lit=False),
            fire("Fire", (-0.4, 0.2, 14.2), 1.0),
            house("HouseA", (9.5, 0, 16), "wallA", 4.5, 4, 3.2, yaw=-15),
            house("HouseB", (15.5, 0, 22), "wallB", 5, 4.5, 3.6, yaw=-25),
            house("HouseC", (-12.5, 0, 18), "wallC", 4.5, 4, 3.0, yaw=15),
            house("HouseD", (-20, 0, 22), "wallB", 4, 4, 3.0, yaw=25),
        ]),
        obj("Forest", children=[
            pine("Pine0", (-11.0, 0, -2.5), 1.3, 10), pine("Pine1", (-14.5, 0, 6), 1.5, 40),
            pine("Pine2", (-19, 0, 14), 1.8), pine("Pine3", (5.5, 0, 9), 1.1, 70),
            pine("Pine4", (10, 0, 7), 1.4, 20), pine("Pine5", (18, 0, 13), 1.7, 50),
            pine("Pine6", (-6, 0, 13), 1.3), pine("Pine7", (22, 0, 6), 1.6, 15),
            pine("Pine8", (-8.5, 0, 7), 1.2, 80), pine("Pine9", (4.0, 0, 19), 1.0, 33),
            pine("Pine10", (13, 0, -1), 1.5, 5), pine("Pine11", (-16, 0, -1), 1.6, 60),
        ]),
        obj("Drifts", children=[
            hill("DriftFL", (-9, -0.6, -4.5), 9, 1.6, 4, "snowShade"),
            hill("DriftFR", (9, -0.7, -5), 12, 1.8, 4, "snowShade"),
        ]),
    ]


# ------------------------------------------------------------------ main menu

SETTINGS_ROWS = [("Music", "stepMusic", "Music"), ("Effects", "stepEffects", "Effects"),
                 ("Graphics", "stepQuality", "Quality"), ("3D resolution", "stepResolution", "Resolution"),
                 ("Steering", "stepSteering", "Steering")]


def settings_behaviour(card_path):
    """The settings screen's behaviour, pointed at its card and value texts."""
    b = {"type": "SettingsPanel", "settingsPanel": card_path}
    for _, _, key in SETTINGS_ROWS:
        b[key[0].lower() + key[1:] + "Value"] = card_path + "/" + key + "Value"
    return b


def settings_card(target):
    """The settings screen: a row a setting, a label, a step down, the value
    and a step up; Close below. The SettingsPanel on `target` runs it."""
    x, y, w, h = 0.26, 0.12, 0.48, 0.76
    kids = [text("Heading", "Settings", (x, y, w, 0.11), 36, WHITE, 32)]
    for i, (label, op, key) in enumerate(SETTINGS_ROWS):
        ry = y + 0.14 + i * 0.1
        kids.append(text(key + "Label", label, (x + 0.03, ry, 0.17, 0.075), 24, WHITE, 31, align=0))
        kids.append(button(key + "Down", "\u25c0", (x + 0.21, ry, 0.06, 0.075), BLUE,
                           [on(target, "SettingsPanel", op, -1)], 34, lip=0.006))
        kids.append(text(key + "Value", "", (x + 0.27, ry, 0.13, 0.075), 24, GOLD, 31))
        kids.append(button(key + "Up", "\u25b6", (x + 0.40, ry, 0.06, 0.075), BLUE,
                           [on(target, "SettingsPanel", op, 1)], 34, lip=0.006))
    kids.append(button("CloseBtn", "Close", (x + 0.15, y + h - 0.1, 0.18, 0.075), GREEN,
                       [on(target, "SettingsPanel", "closeSettings")], 34, lip=0.008))
    return card("SettingsPanel", (x, y, w, h), 30, header=[0.45, 0.5, 0.6, 1], active=False, children=kids)


def main_menu():
    M = "/Menu"
    PP = "PrivacyPolicy"
    MM = "MainMenu"
    world = [
        *swoop_camera((0, 2.4, -11), (5, 0, 0), 12.0, 20.0),
        *lights(),
        obj("Music", tag="Music", comps=[
            {"type": "AudioSource", "clip": "menu_music", "loop": True, "playOnAwake": True, "volume": 1.0},
            {"type": "BgSoundController"}]),
        obj("Menu", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": "MainMenu", "btnSound": M, "exitPanel": "/Canvas/ExitPanel"},
            {"type": "PrivacyPolicy", "privacyPanel": "/Canvas/PrivacyPanel"},
            settings_behaviour("/Canvas/SettingsPanel")]),
        fire_truck("Truck", (-4.3, 0, -2.2), 128),
        *village(),
    ]

    canvas = []
    canvas.append(title("Title", "Snowfire Rescue", (0.05, 0.05, 0.9, 0.15), 84, TITLE, 3))
    canvas.append(panel("Ribbon", (0.35, 0.205, 0.3, 0.055), [0.75, 0.1, 0.08, 0.92], 1, children=[
        panel("RibbonEdge", (0.345, 0.2, 0.31, 0.065), [0.35, 0.04, 0.04, 0.9], 0)]))
    canvas.append(text("Tagline", "Fire Truck Robot Missions", (0.35, 0.205, 0.3, 0.055), 22, [1, 0.95, 0.85, 1], 2))

    # The main column on the right, the truck on the left.
    px, pw = 0.6, 0.32
    canvas.append(button("PlayBtn", "Play", (px, 0.36, pw, 0.15), ORANGE, [on(M, MM, "toLevelSelection")], 4,
                         lip=0.016, extra=[panel("Glow", (px - 0.012, 0.36 - 0.02, pw + 0.024, 0.15 + 0.056),
                                                [1.0, 0.75, 0.3, 0.28], 0)]))
    canvas.append(button("CharactersBtn", "Characters", (px, 0.56, 0.155, 0.09), BLUE,
                         [on(M, MM, "toCharacterSelection")], 4))
    canvas.append(button("VehiclesBtn", "Vehicles", (px + 0.165, 0.56, 0.155, 0.09), TEAL,
                         [on(M, MM, "toVehicleSelection")], 4))
    canvas.append(button("SettingsBtn", "Settings", (px, 0.68, pw, 0.075), GREY,
                         [on(M, "SettingsPanel", "openSettings")], 4, lip=0.008))

    # Small link buttons along the bottom, clear of the banner strip in the middle.
    small = [("RateUsBtn", "Rate Us", 0.02, GOLD, on(M, MM, "RateUs")),
             ("MoreAppsBtn", "More Games", 0.15, PURPLE, on(M, MM, "MoreApps")),
             ("PrivacyBtn", "Privacy", 0.72, GREY, on(M, PP, "togglePrivacyPanel", True)),
             ("MarketingBtn", "City Crane", 0.85, GREEN, on(M, MM, "Marketing"))]
    for name, label, x, col, click in small:
        canvas.append(button(name, label, (x, 0.835, 0.125, 0.06), col, [click], 4, lip=0.008))

    # The exit screen, on the back key once consent is given.
    er = (0.3, 0.3, 0.4, 0.36)
    canvas.append(card("ExitPanel", er, 10, header=[0.86, 0.16, 0.12, 1], active=False, children=[
        text("Heading", "Leaving already?", (0.3, 0.3, 0.4, 0.11), 30, WHITE, 12),
        text("Question", "Do you really want to quit?", (0.32, 0.42, 0.36, 0.09), 26, WHITE, 11),
        button("YesBtn", "Yes", (0.33, 0.545, 0.15, 0.075), RED, [on(M, MM, "YesExit")], 14),
        button("NoBtn", "No", (0.52, 0.545, 0.15, 0.075), GREEN, [on(M, MM, "NoResumePlay")], 14),
    ]))

    # The privacy consent, on the first run and from the Privacy button.
    pr = (0.2, 0.14, 0.6, 0.72)
    canvas.append(card("PrivacyPanel", pr, 20, header=[0.16, 0.5, 0.9, 1], children=[
        text("Heading", "Your privacy", (0.2, 0.14, 0.6, 0.11), 36, WHITE, 22),
        text("Body", "We use your device data to show you relevant ads. You can accept or decline; "
                     "declining still shows ads, just not personalised ones.",
             (0.25, 0.29, 0.5, 0.22), 25, [0.9, 0.94, 1.0, 1], 21),
        text("Hint", "You can change your choice later from the Privacy button.",
             (0.25, 0.5, 0.5, 0.06), 18, [0.65, 0.75, 0.9, 1], 21),
        button("AcceptBtn", "Accept", (0.25, 0.6, 0.235, 0.095), GREEN, [on(M, PP, "acceptPolicy")], 24),
        button("DeclineBtn", "Decline", (0.515, 0.6, 0.235, 0.095), GREY, [on(M, PP, "declinePolicy")], 24),
        button("PolicyBtn", "Privacy Policy", (0.25, 0.74, 0.235, 0.07), NAVY, [on(M, PP, "visitWebsite")], 24,
               lip=0.008),
        button("CloseBtn", "Close", (0.515, 0.74, 0.235, 0.07), [0.3, 0.34, 0.44, 1],
               [on(M, PP, "togglePrivacyPanel", False)], 24, lip=0.008),
    ]))

    canvas.append(settings_card(M))

    return {
        "comment": "The hub: navigation to the selections, store links, the exit screen on the back key once the "
                   "privacy consent is given, and the background music that survives every scene load. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials(),
        "objects": world + [obj("Canvas", children=canvas)],
    }


# ------------------------------------------------------------------ level selection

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


def level_selection():
    S = "/Selection"
    LS = "LevelSelection"
    L = -40  # every widget below the loading screen, which sits at the native ad's layer 0
    world = [
        camera((2, 4.5, -14), (9, -4, 0), far=400, extra=[
            # Pinned to its start orientation turned a little toward the burning house.
            {"type": "SmoothMouseLook", "axes": 0, "rotationX": -2.0, "rotationY": 1.0}]),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": "LevelSelection", "btnSound": S, "loading": "/Canvas/Loading",
             "locks": ["/Canvas/Level%d/Lock" % n for n in range(1, 9)],
             "selectBtn": "/Canvas/PlayBtn", "nativeAd": "/Canvas/Loading/NativeAd"}]),
        fire_truck("Truck", (-11.5, 0, -3.5), 112, scale=0.9),
        *village(),
    ]
    canvas = [
        panel("TopBar", (0, 0, 1, 0.135), [0.06, 0.1, 0.22, 0.78], L - 8),
        panel("TopBarEdge", (0, 0.135, 1, 0.008), [0.98, 0.45, 0.08, 1], L - 8),
        title("Title", "Select Level", (0.25, 0.015, 0.5, 0.11), 56, TITLE, L + 3),
        panel("Board", (0.155, 0.2, 0.69, 0.53), [0.06, 0.1, 0.22, 0.72], L - 8, children=[
            panel("BoardRim", (0.151, 0.193, 0.698, 0.544), [0.55, 0.75, 0.95, 0.55], L - 9)]),
    ]
    tw, th, gx, gy = 0.13, 0.2, 0.03, 0.05
    x0 = 0.5 - (4 * tw + 3 * gx) / 2
    faces = [BLUE, [0.1, 0.62, 0.58, 1], [0.96, 0.48, 0.08, 1], [0.84, 0.2, 0.2, 1]]
    for n in range(1, 9):
        row, col = (n - 1) // 4, (n - 1) % 4
        x, y = x0 + col * (tw + gx), 0.235 + row * (th + gy)
        rect = (x, y, tw, th)
        face = faces[(n - 1) % 4]
        caption = text("Caption", "LEVEL", (x, y + 0.012, tw, 0.04), 17, [1, 1, 1, 0.85], L + 1)
        lock = lock_icon(x + tw / 2, y + th * 0.55, L + 6)
        veil = panel("Veil", rect, [0.1, 0.14, 0.24, 0.62], L + 2)
        lock["children"].insert(0, veil)
        canvas.append(button("Level%d" % n, str(n), rect, face, [on(S, LS, "selectLevel", n)], L,
                             extra=[caption, lock]))

    # Under the play control: covered by it once a level is chosen.
    canvas.append(panel("HintBack", (0.36, 0.79, 0.28, 0.08), [0.06, 0.1, 0.22, 0.7], L - 2, children=[
        text("Hint", "Choose a level to play", (0.36, 0.79, 0.28, 0.08), 24, [1, 1, 1, 0.95], L - 1)]))
    canvas.append(button("PlayBtn", "Play", (0.36, 0.77, 0.28, 0.12), GREEN, [on(S, LS, "toGamePlay")], L + 4,
                         lip=0.014, active=False,
                         extra=[panel("Glow", (0.35, 0.755, 0.3, 0.165), [0.6, 1.0, 0.5, 0.3], L)]))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, LS, "toMainMenu")], L + 4,
                         lip=0.008))
    canvas.append(button("CharactersBtn", "Characters", (0.02, 0.8, 0.17, 0.08), BLUE,
                         [on(S, LS, "toCharacterSelection")], L + 4))
    canvas.append(button("VehiclesBtn", "Vehicles", (0.81, 0.8, 0.17, 0.08), TEAL,
                         [on(S, LS, "toVehicleSelection")], L + 4))

    # The loading screen with the native ad: at layer 0 like the ad, before it in the hierarchy.
    loading = panel("Loading", (0, 0, 1, 1), [0.05, 0.08, 0.17, 1], 0, active=False, children=[
        panel("Stripe", (0, 0.07, 1, 0.012), [0.98, 0.45, 0.08, 1], 0),
        text("Heading", "Get ready!", (0.25, 0.09, 0.5, 0.09), 40, TITLE, 1),
        panel("AdFrame", (0.195, 0.19, 0.61, 0.52), [0.55, 0.75, 0.95, 0.6], 0),
        text("AdCaption", "Advertisement", (0.2, 0.715, 0.6, 0.035), 16, [0.7, 0.78, 0.9, 1], 1),
        text("LoadingText", "Loading...", (0.3, 0.76, 0.4, 0.08), 40, WHITE, 1),
        # The radial progress ring fills over the 3 s before the gameplay scene loads.
        obj("RadialProgressBar", comps=[
            {"type": "RadialLoadingBar"},
            {"type": "Image", "picture": "ring", "rect": r4((0.62, 0.765, 0.04, 0.071)), "color": [0.02, 0.04, 0.1, 1],
             "layer": 1}], children=[
            obj("LoadingBar", comps=[{"type": "Image", "picture": "ring_fill", "radial": True, "fillAmount": 0.0,
                                      "rect": r4((0.62, 0.765, 0.04, 0.071)), "color": [0.98, 0.55, 0.1, 1],
                                      "layer": 2}])]),
        text("Tip", "Tip: switch to the robot to break into burning buildings.", (0.15, 0.9, 0.7, 0.05), 20,
             [0.7, 0.78, 0.9, 1], 1),
        obj("NativeAd", comps=[{"type": "NativeAdView", "enabled": False, "rect": [0.2, 0.2, 0.6, 0.5]}]),
    ])
    loading["components"].append({"type": "Animator", "clips": [
        {"name": "load", "length": 3.0, "tracks": [
            {"path": "RadialProgressBar/LoadingBar", "property": "fill", "keys": [[0, 0, 0, 0], [3.0, 1, 0, 0]]}]}],
        "states": [{"name": "Load", "clip": "load"}]})
    canvas.append(loading)
    return {
        "comment": "Eight level tiles with their locks, the play control, the loading screen with its native ad. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials(),
        "objects": world + [obj("Canvas", children=canvas)],
    }


# ------------------------------------------------------------------ character and vehicle selection

def turntable(name, spin=True):
    """The show platform: a dark disc with a glowing rim, a light above and a faint beam."""
    comps = [{"type": "RotateAround", "speedMod": 0.6, "point": [0, 0, 0]}] if spin else None
    return obj(name, comps=comps, children=[
        part("Rim", "cylinder", "turntableRim", (0, 0.1, 0), (8.6, 0.1, 8.6)),
        part("Disc", "cylinder", "turntable", (0, 0.16, 0), (8.2, 0.1, 8.2)),
        part("Stripe0", "cube", "turntableStripe", (0, 0.265, 0), (7.6, 0.02, 0.35)),
        part("Stripe1", "cube", "turntableStripe", (0, 0.265, 0), (0.35, 0.02, 7.6)),
    ] if spin else [
        part("Rim", "cylinder", "turntableRim", (0, 0.1, 0), (8.6, 0.1, 8.6)),
        part("Disc", "cylinder", "turntable", (0, 0.16, 0), (8.2, 0.1, 8.2)),
    ])


def show_lights():
    return obj("ShowLights", children=[
        obj("Key", pos=(-3, 6, -5), comps=[{"type": "Light", "kind": 1, "color": [1.0, 0.95, 0.85, 1],
                                               "intensity": 1.6, "range": 24.0}]),
        obj("Back", pos=(4, 4, 5), comps=[{"type": "Light", "kind": 1, "color": [0.7, 0.8, 1.0, 1],
                                              "intensity": 1.0, "range": 14.0}]),
        part("Beam", "cone", "spot", (0, 0.3, 0), (9.0, 9.5, 9.0), rot=(180, 0, 0)),
    ])


def snow_plough(name, path, active):
    t = fire_truck(name, (0, 0.26, 0), 0, body="ploughBlue", ladder=False, root_extra=path, active=active)
    t["children"] += [
        part("Blade", "cube", "stripe", (0, 0.8, 3.75), (3.0, 1.0, 0.2), rot=(-15, 0, 0)),
        part("BladeArmL", "cube", "chassis", (-0.6, 0.8, 3.35), (0.15, 0.15, 0.7)),
        part("BladeArmR", "cube", "chassis", (0.6, 0.8, 3.35), (0.15, 0.15, 0.7)),
        part("Hopper", "cube", "shutter", (0, 2.9, -1.3), (2.0, 0.5, 3.2)),
    ]
    return t


def crane_truck(name, path, active):
    t = fire_truck(name, (0, 0.26, 0), 0, body="craneYellow", ladder=False, root_extra=path, active=active)
    t["children"] += [
        part("CraneBase", "cylinder", "chassis", (0, 2.85, -1.6), (1.3, 0.15, 1.3)),
        part("Boom", "cube", "craneYellow", (0, 3.6, -0.2), (0.45, 0.45, 4.8), rot=(-20, 0, 0)),
        part("Hook", "cube", "chassis", (0, 3.9, 2.3), (0.2, 1.2, 0.2)),
    ]
    return t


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


def character_selection():
    S = "/Selection"
    CS = "CharacterSelection"
    L = 0
    stage = obj("Stage", comps=[{"type": "RotateAround", "speedMod": 0.6, "point": [0, 0, 0]}], children=[
        turntable("Platform", spin=False),
        part("Stripe0", "cube", "turntableStripe", (0, 0.265, 0), (7.6, 0.02, 0.35)),
        part("Stripe1", "cube", "turntableStripe", (0, 0.265, 0), (0.35, 0.02, 7.6)),
        fire_truck("Character1", (0, 0.26, 0), 0, root_extra="/Stage/Character1"),
        fire_truck("Character2", (0, 0.26, 0), 0, body="truckOrange", root_extra="/Stage/Character2", active=False),
        snow_plough("Character3", "/Stage/Character3", False),
        crane_truck("Character4", "/Stage/Character4", False),
    ])
    # Character 2 is the ladder truck: a longer, raised ladder.
    for c in stage["children"][4]["children"]:
        if c["name"].startswith(("Rail", "Rung")):
            c["position"][1] += 0.35
    world = [
        camera((0, 3.6, -9.5), (14, 0, 0), far=400, extra=[
            # Drag to orbit, scroll to zoom; idle, it slowly circles the stage.
            {"type": "CameraRotate", "targetObject": "/CameraTarget", "averageDistance": 9.1, "minDistance": 5.0,
             "maxDistance": 14.0, "xSpeed": 40, "ySpeed": 60, "yMinLimit": 4, "yMaxLimit": 40,
             "rotateOnOff": 1.0}]),
        obj("CameraTarget", pos=(0, 1.4, -0.67)),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": CS, "btnSound": S,
             "characters": ["/Stage/Character%d" % i for i in range(1, 5)],
             "lockImg": "/Canvas/Lock", "selectBtn": "/Canvas/SelectBtn", "unlockBtn": "/Canvas/UnlockBtn",
             "confirmationPanel": "/Canvas/ConfirmationPanel", "completionPanel": "/Canvas/CompletionPanel",
             "completionPanel2": "/Canvas/CompletionPanel2"}]),
        stage,
        show_lights(),
        snowman("Snowman", (-6.2, 0, 1.5), 20),
        *village(),
    ]
    canvas = selection_frame(L, "Choose Your Vehicle")
    # A badge under the title bar, right: the padlock and "LOCKED".
    lock = lock_icon(0.79, 0.225, L + 6, size=1.1)
    lock["active"] = False
    lock["children"].insert(0, panel("Badge", (0.74, 0.165, 0.235, 0.115), [0.06, 0.1, 0.22, 0.82], L + 2))
    lock["children"].insert(0, panel("BadgeEdge", (0.74, 0.28, 0.235, 0.006), GOLD, L + 2))
    lock["children"].append(text("Locked", "LOCKED", (0.83, 0.165, 0.14, 0.115), 28, GOLD, L + 7, align=0))
    canvas.append(lock)
    canvas += arrows(S, CS, L)
    canvas.append(button("SelectBtn", "Select", (0.37, 0.78, 0.26, 0.1), GREEN, [on(S, CS, "toLevelSelection")],
                         L + 4, lip=0.014))
    canvas.append(button("UnlockBtn", "Unlock", (0.37, 0.78, 0.26, 0.1), GOLD, [on(S, CS, "unlockCharacter")],
                         L + 4, lip=0.014, active=False))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, CS, "toMainMenu")], L + 4,
                         lip=0.008))
    cr = (0.28, 0.3, 0.44, 0.38)
    canvas.append(card("ConfirmationPanel", cr, L + 20, header=GOLD, active=False, children=[
        text("Heading", "Unlock", (0.28, 0.3, 0.44, 0.11), 32, INK, L + 22),
        text("Body", "Unlock the Ladder Truck?", (0.3, 0.42, 0.4, 0.1), 28, WHITE, L + 21),
        button("UnlockNowBtn", "Unlock", (0.31, 0.56, 0.17, 0.08), GREEN, [on(S, CS, "test")], L + 24),
        button("CloseBtn", "Close", (0.52, 0.56, 0.17, 0.08), GREY,
               [on(S, CS, "toggleConfirmationPanel", False)], L + 24),
    ]))
    for pname, body, op in (("CompletionPanel", "The Snow Plough joins your fleet in a later update.",
                             "toggleCompletionPanel"),
                            ("CompletionPanel2", "The Rescue Crane joins your fleet in a later update.",
                             "toggleCompletionPanel2")):
        canvas.append(card(pname, cr, L + 20, header=BLUE, active=False, children=[
            text("Heading", "Coming soon", (0.28, 0.3, 0.44, 0.11), 32, WHITE, L + 22),
            text("Body", body, (0.31, 0.42, 0.38, 0.12), 26, WHITE, L + 21),
            button("CloseBtn", "Close", (0.415, 0.57, 0.17, 0.08), GREY, [on(S, CS, op, False)], L + 24),
        ]))
    return {
        "comment": "The vehicle choice on a turntable: four display objects, lock, select and unlock controls, "
                   "the three panels. Written by tools/make_menu_scenes.py.",
        "materials": materials({"truckOrange": {"color": [0.95, 0.5, 0.08, 1]},
                                "ploughBlue": {"color": [0.15, 0.38, 0.85, 1]},
                                "craneYellow": {"color": [0.95, 0.75, 0.1, 1]}}),
        "objects": world + [obj("Canvas", children=canvas)],
    }


def swoop_camera(pos, rot, distance, swoop_deg):
    """A camera that swings in around the point `distance` ahead of it by
    `swoop_deg` degrees (OrbitCam's decaying spin) and settles at `pos`, `rot`."""
    pitch, yaw = math.radians(rot[0]), math.radians(rot[1])
    ahead = (math.sin(yaw) * math.cos(pitch), -math.sin(pitch), math.cos(yaw) * math.cos(pitch))
    focus = tuple(pos[i] + ahead[i] * distance for i in range(3))
    # The spin decays by dt x smoothTime a frame: at 60 frames a second and
    # smoothTime 2 it adds up to 30 times its first step.
    spin = swoop_deg / 30.0
    start = math.radians(rot[1] - swoop_deg)
    start_pos = (focus[0] - math.sin(start) * math.cos(pitch) * distance, pos[1],
                 focus[2] - math.cos(start) * math.cos(pitch) * distance)
    cam = camera(start_pos, (rot[0], (rot[1] - swoop_deg) % 360.0, 0), far=400, extra=[
        {"type": "OrbitCam", "target": "/CameraFocus", "distance": distance, "velocityX": spin,
         "smoothTime": 2.0, "yMinLimit": -20, "yMaxLimit": 80}])
    return [cam, obj("CameraFocus", pos=focus)]


def following_sky(backdrop, camera_pos, offset):
    """The backdrop with its sky wall kept `offset` from the main camera
    (ObjectFollow; the camera starts at `camera_pos`), so a camera moved by
    the player never sees past it."""
    out = []
    for o in backdrop:
        if o["name"] == "Sky":
            o = dict(o, position=[round(camera_pos[i] + offset[i], 4) for i in range(3)],
                     components=[{"type": "ObjectFollow", "m_sTagToFollow": "MainCamera", "m_vOffset": list(offset)}])
            # The wall's bands sit at z 40 in the wall's own frame: keep them at the object.
            for band in o["children"]:
                band["position"][2] = 0.0
        out.append(o)
    return out


def car(name, body, coupe, active):
    """A road car: body, cabin (a rounded hunchback for the coupe), glass, wheels, lights."""
    kids = [
        part("Body", "cube", body, (0, 0.75, 0), (2.0, 0.7, 4.6 if not coupe else 3.6)),
        part("Bumper", "cube", "chrome", (0, 0.55, 2.35 if not coupe else 1.85), (2.02, 0.2, 0.14)),
        part("HeadlightL", "cube", "headlight", (-0.7, 0.85, 2.31 if not coupe else 1.81), (0.45, 0.18, 0.06)),
        part("HeadlightR", "cube", "headlight", (0.7, 0.85, 2.31 if not coupe else 1.81), (0.45, 0.18, 0.06)),
        part("TailL", "cube", "sirenRed", (-0.7, 0.85, -2.31 if not coupe else -1.81), (0.45, 0.16, 0.06)),
        part("TailR", "cube", "sirenRed", (0.7, 0.85, -2.31 if not coupe else -1.81), (0.45, 0.16, 0.06)),
    ]
    if coupe:
        kids += [part("Cabin", "sphere", body, (0, 1.1, -0.3), (1.9, 1.3, 2.9)),
                 part("Glass", "sphere", "glass", (0, 1.2, -0.25), (1.8, 1.05, 2.6))]
        wz = (1.15, -1.2)
    else:
        kids += [part("Cabin", "cube", body, (0, 1.4, -0.2), (1.8, 0.65, 2.4)),
                 part("Glass", "cube", "glass", (0, 1.4, -0.2), (1.84, 0.48, 2.2))]
        wz = (1.5, -1.5)
    for i, (x, z) in enumerate([(-0.95, wz[0]), (0.95, wz[0]), (-0.95, wz[1]), (0.95, wz[1])]):
        w = wheel("Wheel%d" % i, x, z, 0.8)
        kids.append(w)
    comps = [{"type": "RotateAround", "speedMod": 0.6, "point": [0, 0.26, 0]}]
    return obj(name, pos=(0, 0.26, 0), comps=comps, children=kids, active=active)


def vehicle_selection():
    S = "/Selection"
    VS = "VehicleSelection"
    L = 0
    world = [
        camera((0, 3.0, -8.0), (13, 0, 0), far=400, extra=[
            # Arrow keys move, a drag looks around, the wheel zooms; the drag starts
            # from the camera's own pitch (13 down).
            {"type": "CameraMovement", "speed": 3.0, "zoomSpeed": 2.0, "minY": -20, "maxY": 20,
             "sensX": 60, "sensY": 40, "rotationY": -13}]),
        *lights(),
        obj("Selection", comps=[
            {"type": "AudioSource", "clip": "button_click", "volume": 1.0},
            {"type": VS, "btnSound": S, "smallCar": "/SmallCar", "largeCar": "/LargeCar",
             "carName": "/Canvas/CarName"}]),
        car("LargeCar", "saloon", False, True),
        car("SmallCar", "coupe", True, False),
        turntable("Turntable", spin=False),
        show_lights(),
        snowman("Snowman", (5.6, 0, 1.0), -20),
        *following_sky(village(), (0, 3.0, -8.0), (0, -3.0, 48.0)),
    ]
    canvas = selection_frame(L, "Choose Your Car")
    canvas.append(panel("NamePlate", (0.33, 0.165, 0.34, 0.085), [0.06, 0.1, 0.22, 0.8], L + 1, children=[
        panel("NameEdge", (0.33, 0.25, 0.34, 0.006), [0.98, 0.45, 0.08, 1], L + 1)]))
    canvas.append(text("CarName", "Luxury Saloon", (0.33, 0.165, 0.34, 0.085), 36, WHITE, L + 2))
    canvas += arrows(S, VS, L)
    canvas.append(button("SelectBtn", "Select", (0.37, 0.78, 0.26, 0.1), GREEN, [on(S, VS, "toLevelSelection")],
                         L + 4, lip=0.014))
    canvas.append(button("BackBtn", "Back", (0.02, 0.028, 0.12, 0.075), RED, [on(S, VS, "toMainMenu")], L + 4,
                         lip=0.008))
    return {
        "comment": "The second car's choice: the saloon or the coupe on a turntable, with its name. "
                   "Written by tools/make_menu_scenes.py.",
        "materials": materials({"saloon": {"color": [0.2, 0.22, 0.3, 1]},
                                "coupe": {"color": [0.95, 0.82, 0.15, 1]}}),
        "objects": world + [obj("Canvas", children=canvas)],
    }


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the four menu scenes.")
    parser.add_argument("--out", default=SCENES, help="folder to write the scenes into")
    out = parser.parse_args().out
    write(out, "MainMenu", main_menu())
    write(out, "LevelSelection", level_selection())
    write(out, "CharacterSelection", character_selection())
    write(out, "VehicleSelection", vehicle_selection())

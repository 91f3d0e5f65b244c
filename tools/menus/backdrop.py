"""The menus' 3D backdrop: materials, the gradient sky, the snowy village
with its burning house, pines, hills and mountains, the camera and lights,
the show turntable of the selection scenes.

Objects and meshes come from the gameplay scene's primitives, so both
generators write positions, rotations and scales to the same precision.
World frame: y up, z forward (away from the menu camera), x right; metres.
"""

import math

from gameplay.primitives import obj, r3

from menus.vehicles import part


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


def sky_wall(z=40.0, base=-1.0, band=1.2, width=220.0):
    """Flat gradient sky behind everything, near enough to stay out of the fog."""
    kids = []
    for i in range(len(SKY)):
        kids.append(part("Band%d" % i, "cube", "sky%d" % i, (0, base + band * (i + 0.5), z), (width, band, 0.5)))
    # The top band runs on upwards so a tall view never sees past it.
    kids[-1]["position"][1] += band * 20
    kids[-1]["scale"][1] = band * 41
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
            o = dict(o, position=r3([camera_pos[i] + offset[i] for i in range(3)]),
                     components=[{"type": "ObjectFollow", "m_sTagToFollow": "MainCamera", "m_vOffset": list(offset)}])
            # The wall's bands sit at z 40 in the wall's own frame: keep them at the object.
            for band in o["children"]:
                band["position"][2] = 0.0
        out.append(o)
    return out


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

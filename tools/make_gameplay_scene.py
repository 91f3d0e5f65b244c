#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the gameplay scene with its ten levels.

The scene is a snowy city built from primitive meshes (shared by every level),
the fire truck and the robot, their cameras, the heads-up display, the result
panels, the gameplay manager, the level loader and ten level roots with their
mission objects. Run from anywhere:

    python3 tools/make_gameplay_scene.py

Standard library only. The output is deterministic (a fixed random seed), so
the committed JSON is exactly what this script writes.

World frame: y up, z forward (north), x right (east); units are metres.
Road map: the avenue runs north-south along x = 0 (z -200 .. 260); two streets
cross it along z = 0 (with a roundabout at the crossing) and z = 120. South of
z = -100 the avenue is a snowy mountain valley between snowbanks.
"""

import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes", "GamePlay.json")
GPM = "/GamePlayManager"
rng = random.Random(20240117)

# ------------------------------------------------------------------ materials

MATERIALS = {
    "snow": {"color": [0.93, 0.95, 0.98, 1]},
    "snowShade": {"color": [0.82, 0.87, 0.93, 1]},
    "asphalt": {"color": [0.22, 0.23, 0.26, 1]},
    "roadLine": {"color": [0.95, 0.85, 0.3, 1]},
    "curb": {"color": [0.62, 0.64, 0.68, 1]},
    "brick": {"color": [0.62, 0.27, 0.2, 1]},
    "beige": {"color": [0.86, 0.78, 0.62, 1]},
    "slate": {"color": [0.42, 0.48, 0.56, 1]},
    "teal": {"color": [0.25, 0.5, 0.52, 1]},
    "cream": {"color": [0.93, 0.9, 0.8, 1]},
    "ochre": {"color": [0.78, 0.55, 0.25, 1]},
    "window": {"color": [1.0, 0.85, 0.5, 1], "emission": 0.8},
    "glass": {"color": [0.25, 0.35, 0.5, 1]},
    "pine": {"color": [0.13, 0.35, 0.22, 1]},
    "pineDark": {"color": [0.1, 0.27, 0.18, 1]},
    "trunk": {"color": [0.36, 0.24, 0.15, 1]},
    "ice": {"color": [0.7, 0.86, 0.97, 0.95]},
    "rock": {"color": [0.5, 0.55, 0.6, 1]},
    "wood": {"color": [0.5, 0.32, 0.18, 1]},
    "roofRed": {"color": [0.55, 0.15, 0.12, 1]},
    "fireOuter": {"color": [1.0, 0.35, 0.05, 0.9], "emission": 1.0},
    "fireCore": {"color": [1.0, 0.85, 0.2, 0.95], "emission": 1.0},
    "ember": {"color": [0.9, 0.2, 0.05, 1], "emission": 0.7},
    "smoke": {"color": [0.3, 0.3, 0.32, 0.6]},
    "soot": {"color": [0.16, 0.15, 0.15, 1]},
    "truckRed": {"color": [0.82, 0.08, 0.06, 1]},
    "chrome": {"color": [0.8, 0.82, 0.85, 1]},
    "tyre": {"color": [0.08, 0.08, 0.09, 1]},
    "headlight": {"color": [1.0, 1.0, 0.85, 1], "emission": 1.0},
    "stripe": {"color": [0.95, 0.95, 0.9, 1]},
    "sirenRed": {"color": [1.0, 0.1, 0.1, 1], "emission": 1.0},
    "sirenBlue": {"color": [0.1, 0.3, 1.0, 1], "emission": 1.0},
    "robotSteel": {"color": [0.6, 0.63, 0.68, 1]},
    "robotRed": {"color": [0.78, 0.1, 0.08, 1]},
    "robotDark": {"color": [0.2, 0.22, 0.25, 1]},
    "visor": {"color": [0.2, 0.9, 1.0, 1], "emission": 1.0},
    "water": {"color": [0.35, 0.65, 1.0, 0.6], "emission": 0.2},
    "arrowYellow": {"color": [1.0, 0.85, 0.1, 1], "emission": 0.6},
    "marker": {"color": [0.2, 1.0, 0.4, 0.35], "emission": 0.6},
    "goalMarker": {"color": [1.0, 0.8, 0.1, 0.35], "emission": 0.6},
    "ambulance": {"color": [0.96, 0.96, 0.96, 1]},
    "redCross": {"color": [0.85, 0.05, 0.05, 1]},
    "coatBlue": {"color": [0.15, 0.3, 0.7, 1]},
    "coatGreen": {"color": [0.2, 0.55, 0.3, 1]},
    "coatYellow": {"color": [0.9, 0.75, 0.15, 1]},
    "coatPurple": {"color": [0.5, 0.25, 0.6, 1]},
    "paramedic": {"color": [0.1, 0.6, 0.35, 1]},
    "skin": {"color": [0.95, 0.78, 0.64, 1]},
    "carBlue": {"color": [0.15, 0.35, 0.75, 1]},
    "carYellow": {"color": [0.95, 0.75, 0.1, 1]},
    "carGreen": {"color": [0.2, 0.55, 0.35, 1]},
    "carWhite": {"color": [0.9, 0.9, 0.92, 1]},
    "wreck": {"color": [0.25, 0.22, 0.2, 1]},
    "barrier": {"color": [0.95, 0.45, 0.05, 1]},
    "flash": {"color": [1.0, 0.05, 0.05, 1], "emission": 1.0},
    "pumpGreen": {"color": [0.1, 0.55, 0.3, 1]},
    "gate": {"color": [0.3, 0.3, 0.33, 1]},
    "terrorist": {"color": [0.15, 0.15, 0.15, 1]},
    "lamp": {"color": [1.0, 0.95, 0.75, 1], "emission": 1.0},
    "mountain": {"color": [0.8, 0.85, 0.92, 1]},
    "bed": {"color": [0.85, 0.9, 0.95, 1]},
}

# --------------------------------------------------------------- primitives


def r3(v):
    return [round(float(x), 3) for x in v]


def obj(name, pos=None, rot=None, scale=None, tag=None, active=True, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def mesh(kind, mat, shadows=True):
    c = {"type": "MeshRenderer", "mesh": kind, "materials": [mat]}
    if not shadows:
        c["castShadows"] = False
    return c


def collider(size=None, trigger=False, shape=0, center=None):
    c = {"type": "Collider"}
    if shape:
        c["shape"] = shape
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    return c


def box(name, pos, size, mat, solid=False, rot=None, **kw):
    """A cube of `size` at `pos` (centre). Solid boxes get a matching collider."""
    comps = [mesh("cube", mat)]
    if solid:
        comps.append(collider())
    return obj(name, pos, rot, size, comps=comps, **kw)


def shape(name, kind, pos, scale, mat, rot=None, **kw):
    return obj(name, pos, rot, scale, comps=[mesh(kind, mat)], **kw)


def look(frm, to):
    """Euler angles (pitch down positive, yaw) for an object at `frm` facing `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw % 360.0, 0]


def camera(name, pos, target, fov=55, extra=None, tagged=True):
    """A camera at `pos` facing `target`. Tagged cameras (MainCamera) win over
    every untagged one; an untagged camera renders only while no tagged
    camera is active (the intro cameras, before the truck's camera starts)."""
    comps = [{"type": "Camera", "fieldOfView": fov, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]}]
    if extra:
        comps += extra
    return obj(name, pos, look(pos, target), tag="MainCamera" if tagged else None, comps=comps)


def intro_camera(pos, target, drift=None):
    extra = [{"type": "ConstantMotion", "velocity": drift, "localSpace": False}] if drift else None
    return camera("IntroCam", pos, target, fov=50, extra=extra, tagged=False)


def point_light(name, pos, color, intensity=2.0, rng_=18):
    return obj(name, pos, comps=[{"type": "Light", "kind": 1, "color": color, "intensity": intensity, "range": rng_}])


def flicker_animator(period, amount):
    return {"type": "Animator", "clips": [{"name": "flicker", "length": period, "loop": True, "tracks": [
        {"property": "scale", "keys": [[0, 1, 1, 1], [period / 2, 1 + amount / 2, 1 + amount, 1 + amount / 2],
                                        [period, 1, 1, 1]]}]}],
            "states": [{"name": "Burn", "clip": "flicker"}]}


def flames(name, size, active=True, light=False):
    """A group of emissive flame cones, flickering; `size` scales the group."""
    kids = []
    n = 5
    for i in range(n):
        a = 2 * math.pi * i / n
        rad = 0.3 * size
        h = size * (1.2 + 0.5 * ((i * 7) % 3) / 2)
        kids.append(shape("O%d" % i, "cone", [math.cos(a) * rad, h / 2, math.sin(a) * rad],
                          [size * 0.7, h, size * 0.7], "fireOuter"))
    kids.append(shape("Core", "cone", [0, size * 0.6, 0], [size * 0.6, size * 1.2, size * 0.6], "fireCore"))
    kids.append(shape("Smoke", "sphere", [0, size * 3.2, 0], [size * 1.6, size * 1.0, size * 1.6], "smoke"))
    if light:
        kids.append(point_light("Glow", [0, size, 0], [1.0, 0.55, 0.2, 1], 2.5, 14 + 4 * size))
    return obj(name, active=active, comps=[flicker_animator(0.5 + 0.1 * size, 0.18)], children=kids)


def fire_stages(base_size):
    """fireHigh, fireMedium and fireLow children of a fire, high shown first."""
    return [flames("High", base_size, True, light=True),
            flames("Medium", base_size * 0.6, False),
            flames("Low", base_size * 0.3, False)]


def my_fire(path, name, pos, collider_size, visuals, flame_at, flame_size, active=True):
    """A fire put out by water: solid collider (the water jet's target) with
    MyParticleSystem and its three flame stages."""
    fpath = path + "/" + name
    stages = fire_stages(flame_size)
    for s in stages:
        s["position"] = r3(flame_at)
    comps = [collider(collider_size, center=[0, collider_size[1] / 2, 0]),
             {"type": "MyParticleSystem", "gpm": GPM, "fireHigh": fpath + "/High",
              "fireMedium": fpath + "/Medium", "fireLow": fpath + "/Low"}]
    return obj(name, pos, comps=comps, children=visuals + stages, active=active)


def trigger_marker(mat, size):
    # A faint glowing column shows where the trigger is.
    return shape("Marker", "cylinder", [0, 0.05, 0], [size, 0.05, size], mat)


def checkpoint(path, name, pos, next_path, size=(10, 4, 4)):
    return obj(name, pos, tag="basket", comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "DestinationPoint", "gpm": GPM, "nextDestination": next_path}],
        children=[trigger_marker("marker", min(size[0], size[2]))])


def goal(name, pos, size=(6, 4, 6), active=True, marker=True):
    kids = [trigger_marker("goalMarker", min(size[0], size[2]))] if marker else None
    return obj(name, pos, tag="box", active=active, comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "DestinationPoint", "gpm": GPM}], children=kids)


def fire_target(name, pos, size, visuals, active=True):
    """A burning building the robot batters: a trigger a little larger than
    the walls (tag "fire", counts fist entries) around a solid walls child."""
    w, h, d = size
    # The trigger carries a weightless dynamic body so that the robot's fist,
    # a plain trigger that follows the robot, registers with it.
    return obj(name, pos, tag="fire", active=active, comps=[
        collider([w + 0.2, h + 0.2, d + 0.2], trigger=True, center=[0, h / 2, 0]),
        {"type": "RigidBody", "mass": 1, "useGravity": False, "freezeRotation": True},
        {"type": "DestinationPoint", "gpm": GPM}],
        children=[obj("Walls", comps=[collider([w, h, d], center=[0, h / 2, 0])])] + visuals)


def building_visuals(w, h, d, mat, face, sign=None, roof="snow", windows=True):
    """Block, snowy roof slab and lit window strips on the face toward `face`
    ('-x', '+x', '-z', '+z')."""
    kids = [shape("Block", "cube", [0, h / 2, 0], [w, h, d], mat),
            shape("Roof", "cube", [0, h + 0.15, 0], [w + 0.4, 0.3, d + 0.4], roof)]
    if windows:
        floors = max(1, int((h - 1.5) // 3.2))
        for f in range(floors):
            y = 2.0 + f * 3.2
            if face in ("-x", "+x"):
                x = (-w / 2 - 0.05) if face == "-x" else (w / 2 + 0.05)
                kids.append(shape("W%d" % f, "cube", [x, y, 0], [0.1, 1.1, d * 0.8], "window"))
            else:
                z = (-d / 2 - 0.05) if face == "-z" else (d / 2 + 0.05)
                kids.append(shape("W%d" % f, "cube", [0, y, z], [w * 0.8, 1.1, 0.1], "window"))
    if sign:
        kids.append(sign)
    return kids


def pine(name, pos, h):
    kids = [shape("Trunk", "cylinder", [0, h * 0.12, 0], [h * 0.08, h * 0.12, h * 0.08], "trunk")]
    for i, (y, s) in enumerate([(0.25, 0.55), (0.48, 0.42), (0.68, 0.3)]):
        kids.append(shape("C%d" % i, "cone", [0, h * y, 0], [h * s, h * 0.38, h * s], "pine" if i % 2 == 0 else "pineDark"))
    kids.append(shape("Cap", "cone", [0, h * 0.86, 0], [h * 0.14, h * 0.16, h * 0.14], "snow"))
    return obj(name, pos, comps=[collider([h * 0.1, h * 0.5, h * 0.1], center=[0, h * 0.25, 0])], children=kids)


def ice_rock(name, pos, s):
    return obj(name, pos, comps=[collider([s * 0.5, 0, 0], shape=1)], children=[
        shape("Ice", "sphere", [0, 0, 0], [s, s * 0.8, s * 1.1], "ice"),
        shape("Snow", "sphere", [0, s * 0.3, 0], [s * 0.7, s * 0.3, s * 0.7], "snow")])


def rock_barrier(name, center_z, half_width, along="z", x0=0.0):
    """Two staggered rows of ice rocks across a road; the truck cannot pass,
    the robot jumps them."""
    rocks = []
    i = 0
    for row in range(2):
        k = -half_width + 0.8 + row * 0.8
        while k <= half_width - 0.8:
            s = 1.5 + 0.3 * ((i * 5) % 3) / 2
            off = row * 1.5
            p = [x0 + k, s * 0.35, center_z + off] if along == "z" else [center_z + off, s * 0.35, x0 + k]
            rocks.append(ice_rock("R%d" % i, p, s))
            i += 1
            k += 1.5
    return obj(name, children=rocks)


def civilian(name, pos, coat, rot=None, lying=False, extra=None, tag=None, active=True):
    kids = [shape("Body", "capsule", [0, 0.8, 0], [0.5, 0.45, 0.4], coat),
            shape("Head", "sphere", [0, 1.55, 0], [0.32, 0.32, 0.32], "skin")]
    o = obj(name, pos, [90, 0, 0] if lying else rot, tag=tag, active=active, comps=extra, children=kids)
    return o


def walker(name, pos, coat, path_name, points, speed=1.4, reverse=True, rand=False, tag=None):
    """A civilian that follows the children of a sibling path object; returns
    [walker, path]."""
    path = obj(path_name, children=[obj("P%d" % i, p) for i, p in enumerate(points)])
    mover = {"type": "MyWayPoint", "path": None, "speed": speed, "minDistance": 0.4, "reverse": reverse}
    if rand:
        mover["rand"] = True
        mover["reverse"] = False
    return civilian(name, pos, coat, extra=[mover], tag=tag), path, mover


def car(name, pos, mat, rot=None, wrecked=False, extra=None, tag=None, solid=True, active=True):
    body_mat = "wreck" if wrecked else mat
    kids = [shape("Body", "cube", [0, 0.7, 0], [2.0, 0.8, 4.2], body_mat),
            shape("Top", "cube", [0, 1.35, -0.2], [1.8, 0.6, 2.2], "glass" if not wrecked else "soot"),
            shape("Snow", "cube", [0, 1.7, -0.2], [1.7, 0.08, 2.0], "snow")]
    for i, (x, z) in enumerate([(-0.95, 1.3), (0.95, 1.3), (-0.95, -1.3), (0.95, -1.3)]):
        kids.append(shape("T%d" % i, "cylinder", [x, 0.35, z], [0.7, 0.12, 0.7], "tyre", rot=[0, 0, 90]))
    comps = list(extra or [])
    if solid:
        comps.insert(0, collider([2.0, 1.8, 4.2], center=[0, 0.9, 0]))
    return obj(name, pos, rot, tag=tag, comps=comps, children=kids, active=active)


def ambulance(name, pos, rot):
    kids = [shape("Body", "cube", [0, 1.4, -0.4], [2.4, 2.4, 4.4], "ambulance"),
            shape("Cab", "cube", [0, 1.1, 2.5], [2.3, 1.8, 1.6], "ambulance"),
            shape("Glass", "cube", [0, 1.5, 3.31], [2.0, 0.7, 0.05], "glass"),
            shape("CrossH", "cube", [1.22, 1.6, -0.4], [0.05, 0.4, 1.4], "redCross"),
            shape("CrossV", "cube", [1.22, 1.6, -0.4], [0.05, 1.4, 0.4], "redCross"),
            shape("LampR", "cube", [-0.5, 2.7, 2.4], [0.4, 0.2, 0.3], "sirenRed"),
            shape("LampB", "cube", [0.5, 2.7, 2.4], [0.4, 0.2, 0.3], "sirenBlue")]
    for i, (x, z) in enumerate([(-1.1, 2.2), (1.1, 2.2), (-1.1, -1.6), (1.1, -1.6)]):
        kids.append(shape("T%d" % i, "cylinder", [x, 0.4, z], [0.8, 0.15, 0.8], "tyre", rot=[0, 0, 90]))
    return obj(name, pos, rot, children=kids)


def stretcher_scene(lp, name, at, facing_yaw, cam_from, civilians=1):
    """A rescue cut-scene: an ambulance, paramedics carrying a stretcher with
    an injured civilian toward it, rescued civilians and its own camera. Plays
    when activated (the stretcher walks its path)."""
    path = lp + "/" + name
    yaw = math.radians(facing_yaw)
    fx, fz = math.sin(yaw), math.cos(yaw)

    def at_off(side, fwd, y=0.0):
        # side: to the right of the facing, fwd: along it
        return [at[0] + fwd * fx + side * fz, y, at[2] + fwd * fz - side * fx]

    amb_pos = at_off(0, 8)
    carry_kids = [shape("Frame", "cube", [0, 0.9, 0], [0.7, 0.1, 2.0], "ambulance"),
                  civilian("Injured", [0, 1.0, 0.0], "coatYellow", lying=True),
                  civilian("Medic1", [0, 0, 1.3], "paramedic"),
                  civilian("Medic2", [0, 0, -1.3], "paramedic")]
    carry = obj("Stretcher", at_off(0, -2), [0, facing_yaw, 0], children=carry_kids,
                comps=[{"type": "MyWayPoint", "path": path + "/Route", "speed": 1.3, "minDistance": 0.3}])
    route = obj("Route", children=[obj("P0", at_off(0, 0)), obj("P1", at_off(0, 4.5))])
    kids = [ambulance("Ambulance", amb_pos, [0, (facing_yaw + 180) % 360, 0]), route, carry]
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow"]
    for i in range(civilians):
        kids.append(civilian("Saved%d" % i, at_off(-3.0 - i * 1.1, 2 + i * 0.8), coats[i % 4],
                             rot=[0, (facing_yaw + 90) % 360, 0]))
    kids.append(camera("Cam", cam_from, at_off(0, 2, 1.2), fov=50))
    return obj(name, active=False, children=kids)


def rubble(name, pos, w, d, active=False):
    kids = []
    rr = random.Random(sum(ord(ch) for ch in name))
    for i in range(9):
        s = 1.0 + rr.random() * 1.8
        kids.append(shape("S%d" % i, "cube", [(rr.random() - 0.5) * w * 0.8, s * 0.3, (rr.random() - 0.5) * d * 0.8],
                          [s, s * 0.6, s * 0.9], "rock" if i % 3 else "soot",
                          rot=[rr.random() * 30, rr.random() * 360, rr.random() * 30]))
    kids.append(flames("Embers", 0.8))
    kids[-1]["position"] = [0, 0.2, 0]
    return obj(name, pos, active=active, children=kids)


def burning_roof(h, n=3, w=8):
    out = []
    for i in range(n):
        f = flames("F%d" % i, 1.6)
        f["position"] = r3([(i - (n - 1) / 2) * w / n, h + 0.3, 0])
        out.append(f)
    return out


def sign_box(text_mat, pos, size):
    return shape("Sign", "cube", pos, size, text_mat)

# ------------------------------------------------------------------- city


# Lots kept free of generated buildings (level buildings and landmarks).
RESERVED = [
    (-80, 18, 14, 12),   # level 3 pharmacy
    (80, -18, 14, 12),   # level 4 shop
    (19, 80, 18, 22),    # level 5 petrol station
    (-18, 160, 14, 14),  # level 5 / 8 city shop
    (-18, -50, 14, 14),  # level 6 first building
    (18, 45, 14, 14),    # level 6 second building
    (-18, 45, 14, 16),   # hospital
    (60, 138, 14, 12),   # level 8 shop
]


def free(cx, cz, w, d):
    for (x, z, rw, rd) in RESERVED:
        if abs(cx - x) < (w + rw) / 2 and abs(cz - z) < (d + rd) / 2:
            return False
    return True


def road_segment(name, x0, z0, x1, z1, width):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx = abs(x1 - x0) if abs(x1 - x0) > 0 else width
    sz = abs(z1 - z0) if abs(z1 - z0) > 0 else width
    return shape(name, "cube", [cx, 0.01, cz], [sx, 0.02, sz], "asphalt", )


def make_city():
    kids = []
    kids.append(obj("Ground", [0, -0.5, 0], comps=[collider([700, 1, 700])],
                    children=[shape("Snow", "plane", [0, 0.5, 0], [70, 1, 70], "snow")]))
    roads = [road_segment("Avenue", 0, -200, 0, 260, 14),
             road_segment("Street0", -200, 0, 200, 0, 14),
             road_segment("Street120", -200, 120, 200, 120, 14),
             shape("Ring", "cylinder", [0, 0.015, 0], [42, 0.01, 42], "asphalt")]
    marks = []
    for i, z in enumerate(range(-195, 256, 10)):
        if abs(z) < 22 or abs(z - 120) < 9:
            continue
        marks.append(shape("A%d" % i, "cube", [0, 0.03, z], [0.3, 0.02, 4], "roadLine"))
    for i, x in enumerate(range(-195, 196, 10)):
        if abs(x) < 22:
            continue
        marks.append(shape("B%d" % i, "cube", [x, 0.03, 0], [4, 0.02, 0.3], "roadLine"))
        if abs(x) >= 9:
            marks.append(shape("C%d" % i, "cube", [x, 0.03, 120], [4, 0.02, 0.3], "roadLine"))
    roads.append(obj("Lines", children=marks))
    # Sidewalks (no colliders: the truck may climb onto them).
    walks = []
    for i, (x, z0, z1) in enumerate([(8.5, 24, 113), (-8.5, 24, 113), (8.5, 127, 250), (-8.5, 127, 250),
                                      (8.5, -100, -24), (-8.5, -100, -24)]):
        walks.append(shape("S%d" % i, "cube", [x, 0.06, (z0 + z1) / 2], [3, 0.12, z1 - z0], "curb"))
    for i, (z, x0, x1) in enumerate([(8.5, 24, 196), (-8.5, 24, 196), (8.5, -196, -24), (-8.5, -196, -24),
                                      (128.5, 9, 196), (111.5, 9, 196), (128.5, -196, -9), (111.5, -196, -9)]):
        walks.append(shape("T%d" % i, "cube", [(x0 + x1) / 2, 0.06, z], [x1 - x0, 0.12, 3], "curb"))
    roads.append(obj("Walks", children=walks))
    kids.append(obj("Roads", children=roads))

    # The roundabout's island with a big decorated pine.
    island = obj("Island", comps=[collider([8, 0, 0], shape=1)], children=[
        shape("Snow", "cylinder", [0, 0.3, 0], [16, 0.3, 16], "snowShade"),
        pine("Pine", [0, 0.6, 0], 11)])
    for i in range(8):
        a = 2 * math.pi * i / 8
        island["children"].append(shape("Bulb%d" % i, "sphere", [math.cos(a) * 2.2, 3.5 + (i % 3) * 1.5, math.sin(a) * 2.2],
                                        [0.5, 0.5, 0.5], "sirenRed" if i % 2 else "window"))
    kids.append(island)

    # Buildings along the roads.
    mats = ["brick", "beige", "slate", "teal", "cream", "ochre"]
    blds = []
    n = 0

    def row(axis, fixed_lo, fixed_hi, a0, a1, face):
        nonlocal n
        a = a0
        while a < a1 - 8:
            w = rng.uniform(9, 15)
            if a + w > a1:
                break
            h = rng.choice([7, 9, 11, 13, 16, 20, 24])
            d = fixed_hi - fixed_lo
            c_along = a + w / 2
            c_fixed = (fixed_lo + fixed_hi) / 2
            if axis == "z":
                cx, cz, sx, sz = c_fixed, c_along, d, w
            else:
                cx, cz, sx, sz = c_along, c_fixed, w, d
            if free(cx, cz, sx, sz):
                mat = mats[n % len(mats)]
                vis = building_visuals(sx, h, sz, mat, face)
                blds.append(obj("B%d" % n, [cx, 0, cz], comps=[collider([sx, h, sz], center=[0, h / 2, 0])],
                                children=vis))
                n += 1
            a += w + rng.uniform(2.5, 6)

    for (lo, hi, face) in [(11, 25, "-x"), (-25, -11, "+x")]:
        for (z0, z1) in [(-98, -22), (24, 111), (131, 250)]:
            row("z", lo, hi, z0, z1, face)
    for (lo, hi, face) in [(11, 25, "-z"), (-25, -11, "+z")]:
        for (x0, x1) in [(30, 196), (-196, -30)]:
            row("x", lo, hi, x0, x1, face)
    for (lo, hi, face) in [(131, 145, "-z"), (95, 109, "+z")]:
        for (x0, x1) in [(28, 186), (-186, -28)]:
            row("x", lo, hi, x0, x1, face)
    kids.append(obj("Buildings", children=blds))

    # The hospital, a landmark of levels 6 and 8.
    hosp = building_visuals(14, 12, 16, "ambulance", "+x", sign=obj("Sign", children=[
        shape("H", "cube", [7.1, 10, 0], [0.1, 2.6, 0.8], "redCross"),
        shape("V", "cube", [7.1, 10, 0], [0.1, 0.8, 2.6], "redCross")]))
    kids.append(obj("Hospital", [-18, 0, 45], comps=[collider([14, 12, 16], center=[0, 6, 0])], children=hosp))

    # The valley south of the city: snowbanks along the road, pines, a wall
    # of snow at its end.
    valley = [box("BankE", [11.5, 1.5, -155], [5, 3, 110], "snowShade", solid=True),
              box("BankW", [-11.5, 1.5, -155], [5, 3, 110], "snowShade", solid=True),
              box("End", [0, 2, -214], [30, 4, 4], "snowShade", solid=True)]
    kids.append(obj("Valley", children=valley))
    pines = []
    i = 0
    for zz in range(-196, -100, 9):
        for side in (-1, 1):
            for k in range(2):
                x = side * (17 + k * 9 + rng.uniform(-2, 2))
                pines.append(pine("P%d" % i, [x, 0, zz + rng.uniform(-3, 3)], rng.uniform(6, 11)))
                i += 1
    for k in range(46):
        a = 2 * math.pi * k / 46
        rad = 235 + rng.uniform(-10, 10)
        pines.append(pine("P%d" % i, [math.cos(a) * rad, 0, 30 + math.sin(a) * rad], rng.uniform(8, 14)))
        i += 1
    for (x, z) in [(-40, -60), (40, -60), (-40, 70), (40, 180), (-50, 190), (60, 70), (-60, 150), (100, 40),
                   (-110, 45), (120, 170), (-130, 170), (150, -40), (-150, -40), (35, -120), (-35, -118)]:
        pines.append(pine("P%d" % i, [x, 0, z], rng.uniform(7, 12)))
        i += 1
    kids.append(obj("Pines", children=pines))
    mountains = []
    for k in range(14):
        a = 2 * math.pi * k / 14 + 0.2
        rad = 300
        h = rng.uniform(70, 120)
        mountains.append(shape("M%d" % k, "cone", [math.cos(a) * rad, 0, 30 + math.sin(a) * rad],
                               [h * 2.2, h, h * 2.2], "mountain"))
    kids.append(obj("Mountains", children=mountains))
    # Street lamps along the avenue.
    lamps = []
    for k, z in enumerate(range(-90, 250, 30)):
        if abs(z) < 24 or abs(z - 120) < 12:
            continue
        for side in (-1, 1):
            lamps.append(obj("L%d%s" % (k, "e" if side > 0 else "w"), [side * 7.6, 0, z], children=[
                shape("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], "gate"),
                shape("Lamp", "sphere", [-side * 0.5, 5.1, 0], [0.5, 0.35, 0.5], "lamp")]))
    kids.append(obj("Lamps", children=lamps))
    return obj("City", children=kids)


def make_traffic():
    """Cars circling the roundabout (counter-clockwise seen from above); each
    stops while the truck, the robot or another car is in the zone ahead of it
    and drives on 6 s after something left."""
    cars = []
    radius, speed = 15.0, 6.0
    turn = -math.degrees(speed / radius)
    for i, (deg, mat) in enumerate([(0, "carBlue"), (120, "carYellow"), (240, "carGreen")]):
        a = math.radians(deg)
        pos = [math.cos(a) * radius, 0, math.sin(a) * radius]
        # Heading: tangent, counter-clockwise.
        yaw = math.degrees(math.atan2(-math.sin(a), math.cos(a)))
        body = car("Body", [0, 0, 0], mat, tag="Enemy")
        cars.append(obj("Car%d" % i, pos, [0, (yaw + 360) % 360, 0], tag="Enemy", comps=[
            collider([2.4, 2.0, 5.0], trigger=True, center=[0, 1.0, 5.2]),
            {"type": "Traffic"},
            {"type": "ConstantMotion", "velocity": [0, 0, speed], "angularVelocity": [0, turn, 0]}],
            children=[body]))
    return obj("Traffic", children=cars)


def make_people():
    people = []
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow"]
    routes = [[(9, 0, 30), (9, 0, 100)], [(-9, 0, 140), (-9, 0, 230)], [(40, 0, 9), (150, 0, 9)],
              [(-150, 0, -9), (-40, 0, -9)], [(9, 0, -30), (9, 0, -90)], [(60, 0, 111.5), (160, 0, 111.5)]]
    for i, pts in enumerate(routes):
        w, path, mover = walker("Walker%d" % i, pts[0], coats[i % 4], "Path%d" % i, pts, speed=1.3)
        mover["path"] = "/People/Path%d" % i
        people += [w, path]
    return obj("People", children=people)

# ------------------------------------------------------------------ levels


def level_root(n, children):
    return obj("L%d" % n, active=False, children=children)


def cut_scene(lp, cam_from, cam_to, extra, drift=None):
    return obj("CutScene", children=[intro_camera(cam_from, cam_to, drift)] + extra)


def avalanche(name, at, toward, count=8):
    """Snow boulders rolling down toward `toward` (intro cut-scenes)."""
    kids = []
    dx, dz = toward[0] - at[0], toward[2] - at[2]
    ln = math.hypot(dx, dz)
    v = [dx / ln * 6, 0, dz / ln * 6]
    for i in range(count):
        s = 1.2 + (i % 3) * 0.6
        p = [at[0] + (i % 4) * 2.5 - 4, s / 2, at[2] + (i // 4) * 3]
        kids.append(obj("Ball%d" % i, p, children=[shape("S", "sphere", [0, 0, 0], [s, s, s], "snow")],
                        comps=[{"type": "ConstantMotion", "velocity": v, "angularVelocity": [90, 0, 0],
                                "localSpace": False}]))
    return obj(name, children=kids)


def hut(roof_h=4.0):
    return [shape("Walls", "cube", [0, 1.6, 0], [6, 3.2, 5], "wood"),
            shape("RoofL", "cube", [0, 3.8, -1.3], [6.6, 0.3, 3.2], "snow", rot=[-35, 0, 0]),
            shape("RoofR", "cube", [0, 3.8, 1.3], [6.6, 0.3, 3.2], "snow", rot=[35, 0, 0]),
            shape("Door", "cube", [-1.2, 1.1, -2.52], [1.0, 2.0, 0.05], "soot"),
            shape("Win", "cube", [1.4, 1.8, -2.52], [0.9, 0.8, 0.05], "window"),
            shape("Chimney", "cube", [1.5, 4.5, 1], [0.6, 1.5, 0.6], "brick")]


def barrier_pole(lp, name, post_at, length, trigger_center, trigger_size):
    """A boom barrier across a road (tag "pole"): its warning lamps swap every
    4 s (AnimationSet's goBack cycle) and the boom swings up for good once the
    player reaches the trigger in front of it. The boom has no collider: a
    late rise never stops the truck. The boom points along -x from the post."""
    stripes = [shape("Stripe%d" % i, "cube", [-1.0 - i * 2.0, 0, 0], [1.0, 0.27, 0.27], "sirenRed")
               for i in range(int(length // 2))]
    boom = obj("Boom", [0, 1.1, 0], children=[
        shape("Bar", "cube", [-length / 2, 0, 0], [length, 0.25, 0.25], "stripe")] + stripes)
    lamps = [shape("LampA", "sphere", [0, 1.75, -0.2], [0.3, 0.3, 0.3], "sirenRed"),
             shape("LampB", "sphere", [0, 1.75, 0.2], [0, 0, 0], "sirenRed")]
    anim = {"type": "Animator", "parameters": {"goBack": False, "goUp": False},
            "clips": [
                {"name": "closed", "length": 1, "loop": True, "tracks": [
                    {"path": "LampA", "property": "scale", "keys": [[0, 0.3, 0.3, 0.3]]},
                    {"path": "LampB", "property": "scale", "keys": [[0, 0, 0, 0]]}]},
                {"name": "back", "length": 1, "loop": True, "tracks": [
                    {"path": "LampA", "property": "scale", "keys": [[0, 0, 0, 0]]},
                    {"path": "LampB", "property": "scale", "keys": [[0, 0.3, 0.3, 0.3]]}]},
                {"name": "up", "length": 1.5, "tracks": [
                    {"path": "Boom", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 0, -80]]}]}],
            "states": [{"name": "Closed", "clip": "closed"}, {"name": "Back", "clip": "back"},
                       {"name": "Up", "clip": "up"}],
            "transitions": [
                {"from": "Closed", "to": "Back", "when": {"goBack": True}},
                {"from": "Back", "to": "Closed", "when": {"goBack": False}},
                {"from": "Any", "to": "Up", "when": {"goUp": True}}],
            "defaultState": "Closed"}
    offset = [trigger_center[i] - post_at[i] for i in range(3)]
    return obj(name, post_at, tag="pole", comps=[
        anim,
        collider(trigger_size, trigger=True, center=offset),
        {"type": "AnimationSet", "animator": lp + "/" + name}],
        children=[shape("Post", "cylinder", [0, 0.9, 0], [0.35, 0.9, 0.35], "chrome"),
                  shape("Box", "cube", [0, 0.6, 0], [0.6, 1.2, 0.6], "gate"), boom] + lamps)


def chained_cylinders(lp, name, at, count=3, spacing=1.2):
    """Gas cylinders chained to a wall: each is a body held at its neck by a
    joint; a knock that breaks a chain fails the level (ChainBreak)."""
    kids = []
    for i in range(count):
        kids.append(obj("Cylinder%d" % i, [0, 0.72, (i - (count - 1) / 2) * spacing], comps=[
            collider([0.5, 1.4, 0.5]),
            {"type": "RigidBody", "mass": 40},
            {"type": "Joint", "anchor": [0, 0.55, 0], "breakForce": 2500},
            {"type": "ChainBreak"}], children=[
            shape("Body", "cylinder", [0, 0, 0], [0.5, 0.65, 0.5], "redCross"),
            shape("Neck", "cylinder", [0, 0.75, 0], [0.22, 0.1, 0.22], "chrome"),
            shape("Chain", "cube", [0.28, 0.55, 0], [0.05, 0.06, 0.55], "gate")]))
    kids.append(shape("Rail", "cube", [0.32, 1.27, 0], [0.1, 0.1, count * spacing + 0.4], "gate"))
    return obj(name, at, children=kids)


def level1():
    lp = "/Levels/L1"
    kids = [
        intro_camera([-8, 9, -175], [3, 2, -124], drift=[0.6, 0, 2.0]),
        rock_barrier("IceRocks", -150, 9.5),
        my_fire(lp, "Hut", [3.5, 0, -122], [6, 4, 5], hut(), [0, 3.2, 0], 2.4),
        stretcher_scene(lp, "Stretcher", [-3.0, 0, -130], 0, [-10, 4, -140], civilians=2),
        goal("Goal", [0, 0, -137], active=False, size=(12, 4, 5)),
        checkpoint(lp, "Checkpoint", [0, 0, -163], lp + "/Goal", size=(14, 4, 4)),
        barrier_pole(lp, "StationBarrier", [7.6, 0, -178], 14, [0, 0, -182.5], [14, 4, 7]),
    ]
    return level_root(1, kids)


def level2():
    lp = "/Levels/L2"
    cars = [car("CarA", [-1.5, 0, 0], "carBlue", rot=[0, 35, 0], wrecked=True, solid=False),
            car("CarB", [1.8, 0, 1.5], "carWhite", rot=[0, 160, 12], wrecked=True, solid=False),
            shape("Snowpile", "sphere", [-4, 0.8, 3], [5, 2.5, 4], "snow")]
    hazard = obj("IcyEdge", [-5.5, 0, -85], tag="destroy", comps=[collider([2, 3, 8], trigger=True, center=[0, 1.5, 0])],
                 children=[shape("Crack", "cube", [0, 0.05, 0], [2, 0.1, 8], "ice")])
    kids = [
        cut_scene(lp, [12, 9, -150], [0, 0, -130], [avalanche("Avalanche", [-16, 0, -125], [0, 0, -128])],
                  drift=[0, 0, 1.5]),
        rock_barrier("IceRocks", -108, 9.5),
        my_fire(lp, "Wreck", [0, 0, -128], [6, 2.5, 6], cars, [0, 1.5, 0], 1.8),
        stretcher_scene(lp, "Stretcher", [2, 0, -136], 180, [8, 4, -124], civilians=2),
        hazard,
        goal("Goal", [0, 0, -116], active=False, size=(12, 4, 4)),
        checkpoint(lp, "Checkpoint", [0, 0, -95], lp + "/Goal", size=(14, 4, 4)),
    ]
    return level_root(2, kids)


def burning_building(name, pos, size, mat, face, sign_mat=None):
    w, h, d = size
    sign = None
    if sign_mat:
        if face in ("+z", "-z"):
            sign = shape("Sign", "cube", [0, h - 1.2, (d / 2 + 0.1) * (1 if face == "+z" else -1)], [w * 0.6, 1.2, 0.1], sign_mat)
        else:
            sign = shape("Sign", "cube", [(w / 2 + 0.1) * (1 if face == "+x" else -1), h - 1.2, 0], [0.1, 1.2, d * 0.6], sign_mat)
    vis = building_visuals(w, h, d, mat, face, sign=sign, roof="soot") + burning_roof(h, 3, w)
    return fire_target(name, pos, size, vis)


def level3():
    lp = "/Levels/L3"
    kids = [
        intro_camera([-96, 7, -10], [-80, 4, 19], drift=[1.5, 0, 0]),
        burning_building("Building", [-80, 0, 19], (10, 8, 9), "cream", "-z", sign_mat="pumpGreen"),
        rubble("Stones", [-80, 0, 19], 10, 9),
        goal("Goal", [-80, 0, 19], size=(6, 3, 5), active=False),
        stretcher_scene(lp, "Stretcher", [-72, 0, 6], 270, [-64, 5, -4], civilians=3),
        checkpoint(lp, "Checkpoint", [-100, 0, 0], lp + "/Goal", size=(4, 4, 14)),
    ]
    return level_root(3, kids)


def level4():
    lp = "/Levels/L4"
    kids = [
        intro_camera([96, 7, 10], [80, 3, -19], drift=[-1.5, 0, 0]),
        burning_building("Building", [80, 0, -19], (10, 7, 9), "ochre", "+z", sign_mat="coatBlue"),
        rubble("Stones", [80, 0, -19], 10, 9),
        goal("Goal", [80, 0, -19], size=(6, 3, 5), active=False),
        stretcher_scene(lp, "Stretcher", [72, 0, -6], 90, [64, 5, 4], civilians=2),
        checkpoint(lp, "Checkpoint", [100, 0, 0], lp + "/Goal", size=(4, 4, 14)),
    ]
    return level_root(4, kids)


def petrol_station():
    kids = [shape("Canopy", "cube", [0, 4.6, 0], [10, 0.5, 12], "pumpGreen"),
            shape("CanopySnow", "cube", [0, 4.95, 0], [10.2, 0.2, 12.2], "snow")]
    for i, (x, z) in enumerate([(-4.5, -5.5), (4.5, -5.5), (-4.5, 5.5), (4.5, 5.5)]):
        kids.append(shape("Post%d" % i, "cylinder", [x, 2.2, z], [0.35, 2.2, 0.35], "chrome"))
    kids.append(shape("Kiosk", "cube", [5, 1.6, 0], [3, 3.2, 5], "cream"))
    return obj("Station", [19, 0, 80], comps=[collider([3, 3.2, 5], center=[5, 1.6, 0])], children=kids)


def pumps():
    return [shape("Pump%d" % i, "cube", [0, 0.9, z], [0.8, 1.8, 1.2], "pumpGreen" if i else "redCross")
            for i, z in enumerate([-2, 2])]


def shop(name_mat):
    return building_visuals(10, 7, 10, name_mat, "+x", sign=shape("Sign", "cube", [5.1, 5.8, 0], [0.1, 1.2, 7], "coatYellow"),
                            roof="soot")


def level5():
    lp = "/Levels/L5"
    shop_fire = my_fire(lp + "/SecondObj", "Shop", [-18, 0, 160], [10, 7, 10], shop("beige"), [0, 7.2, 0], 2.0)
    second = obj("SecondObj", active=False, children=[
        goal("Goal", [-9.5, 0, 160], size=(5, 4, 10)),
        shop_fire])
    kids = [
        cut_scene(lp, [-6, 7, 62], [17, 2, 80], [flames("Blaze", 2.5)], drift=[0, 0, 1.0]),
        petrol_station(),
        my_fire(lp, "Pump", [17, 0, 80], [1.2, 2, 6], pumps(), [0, 1.5, 0], 2.2, active=False),
        stretcher_scene(lp, "Stretcher1", [8, 0, 70], 90, [-4, 4, 60], civilians=2),
        second,
        stretcher_scene(lp, "Stretcher2", [-6, 0, 150], 0, [4, 5, 140], civilians=2),
        checkpoint(lp, "Checkpoint", [0, 0, 66], lp + "/Pump", size=(14, 4, 4)),
        chained_cylinders(lp, "GasBottles", [26.0, 0, 80]),
    ]
    kids[0]["children"][1]["position"] = [17, 1, 80]
    return level_root(5, kids)


def level6():
    lp = "/Levels/L6"
    second = obj("SecondObj", active=False, children=[
        burning_building("Building1", [18, 0, 45], (10, 9, 10), "slate", "-x"),
        rubble("Stones1", [18, 0, 45], 10, 10),
        goal("Goal2", [18, 0, 45], size=(6, 3, 6)),
    ])
    kids = [
        intro_camera([4, 8, -72], [-18, 5, -50], drift=[0, 0, 1.5]),
        burning_building("Building", [-18, 0, -50], (10, 10, 10), "brick", "+x"),
        rubble("Stones", [-18, 0, -50], 10, 10),
        stretcher_scene(lp, "Stretcher1", [-4, 0, -40], 180, [6, 5, -28], civilians=2),
        second,
        stretcher_scene(lp, "Stretcher2", [4, 0, 55], 180, [-4, 5, 68], civilians=3),
        goal("Goal1", [-18, 0, -50], size=(6, 3, 6), active=False),
        checkpoint(lp, "Checkpoint", [0, 0, -62], lp + "/Goal1", size=(14, 4, 4)),
    ]
    return level_root(6, kids)


def level7():
    lp = "/Levels/L7"
    first = obj("FirstObj", active=False, children=[
        my_fire(lp + "/FirstObj", "CarFire", [-2, 0, 186],
                [2.4, 2, 4.4], [car("Car", [0, 0, 0], "carYellow", rot=[0, 0, 0], wrecked=True, solid=False)],
                [0, 1.6, 0], 1.6)])
    trapped = car("Car", [0, 0, 0], "carGreen", rot=[0, 0, 0], wrecked=True, solid=False)
    wreck_vis = [trapped] + burning_roof(1.2, 2, 3)
    second = obj("SecondObj", active=False, children=[
        fire_target("Car", [3, 0, 200], (2.4, 2.0, 4.4), wreck_vis),
        goal("Goal", [3, 0, 200], size=(1.8, 2, 3.5), marker=False),
    ])
    kids = [
        cut_scene(lp, [5, 5, 172], [-2, 1, 190], [car("Truckload", [-3, 0, 193], "carWhite", rot=[0, 80, 0], wrecked=True), dict(flames("Blaze", 1.8), position=[-3, 1.2, 193])],
                  drift=[0, 0, 1.0]),
        first,
        stretcher_scene(lp, "Stretcher1", [-6, 0, 180], 0, [6, 4, 172], civilians=1),
        second,
        stretcher_scene(lp, "Stretcher2", [-4, 0, 206], 180, [6, 5, 215], civilians=2),
        checkpoint(lp, "Checkpoint", [0, 0, 168], lp + "/FirstObj", size=(14, 4, 4)),
    ]
    return level_root(7, kids)


def bus():
    return [shape("Body", "cube", [0, 1.6, 0], [6, 2.8, 2.6], "coatYellow", rot=[0, 0, 8]),
            shape("Glass", "cube", [0, 2.2, 0], [5.6, 0.8, 2.7], "glass", rot=[0, 0, 8]),
            shape("Snow", "sphere", [-3.5, 1.0, 0.5], [4, 2.5, 5], "snow")]


def level8():
    lp = "/Levels/L8"
    shop_fire = my_fire(lp + "/SecondObj1", "Shop", [60, 0, 138], [10, 7, 10],
                        building_visuals(10, 7, 10, "teal", "-z", sign=shape("Sign", "cube", [0, 5.8, -5.1], [7, 1.2, 0.1],
                                                                             "coatYellow"), roof="soot"),
                        [0, 7.2, 0], 2.0)
    second1 = obj("SecondObj1", active=False, children=[shop_fire])
    beds = [shape("Bed%d" % i, "cube", [-12 + i * 2.2, 0.5, 47], [1.0, 0.6, 2.0], "bed") for i in range(4)]
    second2 = obj("SecondObj2", active=False, children=beds)
    kids = [
        cut_scene(lp, [-120, 8, 104], [-76, 0, 120], [avalanche("Avalanche", [-80, 0, 100], [-76, 0, 118])],
                  drift=[1.2, 0, 0]),
        rock_barrier("IceRocks", -102, 11, along="x", x0=120),
        my_fire(lp, "Fire", [-78, 0, 120], [6, 3, 2.6], bus(), [0, 2.8, 0], 2.0),
        stretcher_scene(lp, "Stretcher1", [-84, 0, 114], 90, [-94, 5, 104], civilians=2),
        second1,
        stretcher_scene(lp, "Stretcher2", [55, 0, 126], 180, [66, 5, 110], civilians=2),
        second2,
        stretcher_scene(lp, "Stretcher3", [0, 0, 40], 270, [4, 5, 30], civilians=3),
        goal("Goal", [-88, 0, 120], size=(4, 4, 12), active=False),
        checkpoint(lp, "Checkpoint", [-112, 0, 120], lp + "/Goal", size=(4, 4, 14)),
    ]
    return level_root(8, kids)


def obstacle(name, pos, size, rot=None, is_anim=False):
    return obj(name, pos, rot, size, tag="obstacle", comps=[
        mesh("cube", "barrier"), collider(trigger=True),
        {"type": "Obstacles", "gpm": GPM, "materialToRender": "flash", "isAnimator": is_anim}])


def finish(name, pos, size):
    """The finish trigger (tag "End") that completes levels 9 and 10; its
    DestinationPoint only aims the direction arrows at it."""
    return obj(name, pos, tag="End", comps=[
        collider(size, trigger=True, center=[0, size[1] / 2, 0]),
        {"type": "Obstacles", "gpm": GPM},
        {"type": "DestinationPoint", "gpm": GPM}], children=[trigger_marker("goalMarker", min(size[0], size[2]))])


def level_objective(lp):
    """Levels 9 and 10 have no intro: the level loader never opens the shared
    objective dialog, so each carries its own box, shown when the level's
    root comes on; closing it brings up the heads-up display."""
    box = dialog_box(lp + "/Objective")
    return obj("Objective", comps=[{"type": "DialogScript", "dialogText": lp + "/Objective/Box/Label", "gpm": GPM}],
               children=[box])


def level_follow_cam():
    # Untagged: it renders until the truck's or the robot's camera (tagged)
    # first comes on with a transformation.
    return obj("FollowCam", [110, 6, 107], comps=[
        {"type": "Camera", "fieldOfView": 60, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]},
        {"type": "SmoothFollowCam", "target": "/Truck", "distance": 13, "height": 5.5, "heightDamping": 2,
         "rotationDamping": 3}])


def level9():
    lp = "/Levels/L9"
    gate = obj("Gate", [190, 0, 120], children=[
        box("PostN", [0, 4, 7.5], [1.5, 8, 1.5], "gate", solid=True),
        box("PostS", [0, 4, -7.5], [1.5, 8, 1.5], "gate", solid=True),
        shape("Beam", "cube", [0, 8.5, 0], [1.5, 1.2, 16.5], "gate"),
        shape("Sign", "cube", [-0.8, 8.5, 0], [0.1, 0.8, 8], "sirenRed")])
    kids = [level_follow_cam(), gate,
            obstacle("Block1", [140, 0.6, 116], [1, 1.2, 6]),
            obstacle("Block2", [160, 0.6, 124], [1, 1.2, 6]),
            obstacle("Block3", [175, 0.6, 115], [1, 1.2, 4])]
    for i, (z0, z1, x) in enumerate([(114, 126, 150), (126, 114, 168)]):
        w, path, mover = walker("Guard%d" % i, [x, 0, z0], "terrorist", "Patrol%d" % i, [[x, 0, z0], [x, 0, z1]],
                                speed=2.0, tag="Enemy")
        mover["path"] = lp + "/Patrol%d" % i
        kids += [w, path]
    kids.append(finish("End", [186, 0, 120], (3, 4, 13)))
    kids.append(level_objective(lp))
    return level_root(9, kids)


def level10():
    lp = "/Levels/L10"
    kids = [level_follow_cam()]
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow", "coatBlue"]
    square = [[-5, 0, 100], [5, 0, 100], [5, 0, 108], [-5, 0, 108]]
    kids.append(obj("Square", children=[obj("P%d" % i, p) for i, p in enumerate(square)]))
    for i in range(5):
        c = civilian("Civilian%d" % i, square[i % 4], coats[i], extra=[
            {"type": "MyWayPoint", "path": lp + "/Square", "waypoints": [lp + "/Square/P%d" % k for k in range(4)],
             "rand": True, "speed": 1.2 + 0.2 * i, "minDistance": 0.5}])
        kids.append(c)
    kids += [obstacle("Barrier1", [-4, 0.6, 60], [6, 1.2, 1]),
             obstacle("Barrier2", [4, 0.6, 80], [6, 1.2, 1]),
             finish("End", [0, 0, 120], (12, 4, 12)),
             level_objective(lp)]
    return level_root(10, kids)

# ------------------------------------------------------------- truck, robot


STARTS = [  # level start points: position, yaw
    ([0, 0.9, -190], 0), ([0, 0.9, -70], 180), ([-150, 0.9, 0], 90), ([150, 0.9, 0], 270),
    ([0, 0.9, 40], 0), ([0, 0.9, -90], 0), ([0, 0.9, 140], 0), ([-150, 0.9, 120], 90),
    ([110, 0.9, 120], 90), ([0, 0.9, 30], 0)]


def make_truck():
    p, yaw = STARTS[0]
    lamps = []
    for i, (x, m) in enumerate([(-0.6, "sirenRed"), (-0.2, "sirenBlue"), (0.2, "sirenRed"), (0.6, "sirenBlue")]):
        lamps.append(shape("Lamp%d" % i, "cube", [x, 0, 0], [0.35, 0.25, 0.4], m))
    siren = obj("Siren", [0, 1.55, 1.9], children=[shape("Bar", "cube", [0, -0.15, 0], [1.8, 0.1, 0.5], "chrome")] + lamps,
                comps=[{"type": "SirenScript", "siren": ["/Truck/Siren/Lamp%d" % i for i in range(4)]},
                       {"type": "AudioSource", "clip": "siren", "loop": True, "playOnAwake": True, "volume": 0.4}])
    kids = [shape("Body", "cube", [0, 0.35, -0.7], [2.4, 1.7, 4.6], "truckRed"),
            shape("Cab", "cube", [0, 0.25, 2.3], [2.4, 1.5, 1.6], "truckRed"),
            shape("Windshield", "cube", [0, 0.65, 3.11], [2.1, 0.6, 0.05], "glass"),
            shape("Stripe", "cube", [0, 0.1, -0.2], [2.45, 0.15, 6.3], "stripe"),
            shape("Ladder", "cube", [0, 1.35, -1.0], [0.8, 0.15, 5.0], "chrome"),
            shape("Bumper", "cube", [0, -0.45, 3.15], [2.5, 0.3, 0.2], "chrome"),
            shape("HeadL", "cube", [-0.8, -0.1, 3.12], [0.4, 0.25, 0.05], "headlight"),
            shape("HeadR", "cube", [0.8, -0.1, 3.12], [0.4, 0.25, 0.05], "headlight"),
            shape("Hose", "cylinder", [0, 0.9, -2.4], [0.9, 0.25, 0.9], "chrome", rot=[0, 0, 90])]
    for i, (x, z) in enumerate([(-1.15, 2.1), (1.15, 2.1), (-1.15, -0.6), (1.15, -0.6), (-1.15, -2.2), (1.15, -2.2)]):
        kids.append(shape("W%d" % i, "cylinder", [x, -0.45, z], [0.95, 0.18, 0.95], "tyre", rot=[0, 0, 90]))
    kids.append(siren)
    kids.append(obj("Arrow", [0, 3.2, 0], comps=[{"type": "MyLookAt"}], children=[
        shape("Head", "cone", [0, 0, 0.6], [0.9, 1.2, 0.5], "arrowYellow", rot=[90, 0, 0]),
        shape("Shaft", "cube", [0, 0, -0.3], [0.3, 0.15, 1.0], "arrowYellow")]))
    boom = [shape("Core", "sphere", [0, 0, 0], [4, 4, 4], "fireCore"),
            shape("Outer", "sphere", [0, 0.6, 0], [6, 5, 6], "fireOuter"),
            shape("Smoke", "sphere", [0, 3.5, 0], [6, 3, 6], "smoke")]
    kids.append(obj("Explosion", [0, 0.5, 0], active=False, children=boom,
                    comps=[{"type": "AudioSource", "clip": "crash", "playOnAwake": True}]))
    return obj("Truck", p, [0, yaw, 0], tag="Player", comps=[
        collider([2.4, 2.2, 6.3], center=[0, 0.2, 0.1]),
        {"type": "RigidBody", "mass": 900},
        {"type": "TruckController"},
        {"type": "DestinationPoint", "gpm": GPM, "explosion": "/Truck/Explosion"}], children=kids)


def make_robot():
    R = "/Robot"
    legs = [shape("LegL", "cube", [-0.3, 0.45, 0], [0.35, 0.9, 0.4], "robotDark"),
            shape("LegR", "cube", [0.3, 0.45, 0], [0.35, 0.9, 0.4], "robotDark")]
    body = obj("Body", children=[
        shape("Hips", "cube", [0, 1.0, 0], [0.9, 0.3, 0.5], "robotSteel"),
        shape("Torso", "cube", [0, 1.55, 0], [1.1, 0.9, 0.65], "robotRed"),
        shape("Chest", "cube", [0, 1.6, 0.34], [0.6, 0.4, 0.05], "visor"),
        shape("Head", "cube", [0, 2.2, 0], [0.45, 0.4, 0.45], "robotSteel"),
        shape("Visor", "cube", [0, 2.22, 0.23], [0.35, 0.1, 0.02], "visor"),
        shape("Tank", "cylinder", [0, 1.6, -0.45], [0.4, 0.4, 0.4], "chrome")] + legs)
    fist = obj("Fist", [0, 0, 0], tag="Ignore Ragdoll", comps=[collider([0.4, 0.4, 0.4], trigger=True)],
        children=[shape("Knuckles", "cube", [0, 0, 0], [0.32, 0.32, 0.32], "robotDark")])
    left_arm = obj("LeftArm", [-0.7, 1.35, 0], children=[
        shape("Arm", "cube", [0, 0, 0], [0.25, 0.25, 0.25], "robotSteel"), fist])
    lower = obj("RightLowerArm", [0, -0.5, 0], children=[
        shape("Fore", "cube", [0, -0.25, 0], [0.22, 0.5, 0.22], "robotSteel"),
        obj("RightHand", [0, -0.5, 0], children=[shape("Nozzle", "cylinder", [0, 0, 0], [0.2, 0.1, 0.2], "chrome")])])
    upper = obj("RightUpperArm", [0.7, 1.85, 0], children=[
        shape("Upper", "cube", [0, -0.25, 0], [0.25, 0.5, 0.25], "robotRed"), lower])
    shower = obj("Shower", [0.75, 1.45, 0.8], active=False, children=[
        shape("Jet", "cylinder", [0, 0, 2.5], [0.25, 2.5, 0.25], "water", rot=[90, 0, 0]),
        shape("Spray", "sphere", [0, 0, 5.2], [1.0, 1.0, 1.0], "water")],
        comps=[{"type": "WaterJet", "rate": 30, "range": 12},
               {"type": "AudioSource", "clip": "water", "loop": True, "playOnAwake": True, "volume": 0.6}])
    anim = {"type": "Animator", "parameters": {"boa": False, "isShowering": False, "isPunching": False},
            "rightUpperArm": R + "/RightUpperArm", "rightLowerArm": R + "/RightUpperArm/RightLowerArm",
            "rightHand": R + "/RightUpperArm/RightLowerArm/RightHand",
            "clips": [
                {"name": "idle", "length": 2, "loop": True, "tracks": [
                    {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0.04, 0], [2, 0, 0, 0]]}]},
                {"name": "punch", "length": 0.4, "tracks": [
                    {"path": "LeftArm", "property": "position",
                     "keys": [[0, -0.7, 1.35, 0], [0.15, -0.45, 1.4, 1.1], [0.4, -0.7, 1.35, 0]]}]},
                {"name": "spray", "length": 0.3, "tracks": [
                    {"path": "RightUpperArm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, -80, 0, 0]]}]},
                {"name": "fold", "length": 1.2, "tracks": [
                    {"path": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [1.2, 1.3, 0.5, 1.6]]}]}],
            "states": [{"name": "Idle", "clip": "idle"}, {"name": "Punch", "clip": "punch"},
                       {"name": "Spray", "clip": "spray"}, {"name": "Fold", "clip": "fold"}],
            "transitions": [
                {"from": "Any", "to": "Fold", "when": {"boa": True}},
                {"from": "Idle", "to": "Punch", "when": {"isPunching": True}},
                {"from": "Spray", "to": "Punch", "when": {"isPunching": True}},
                {"from": "Punch", "to": "Idle", "when": {"isPunching": False}},
                {"from": "Idle", "to": "Spray", "when": {"isShowering": True}},
                {"from": "Spray", "to": "Idle", "when": {"isShowering": False}}],
            "defaultState": "Idle"}
    arrow2 = obj("Arrow2", [0, 3.0, 0], comps=[{"type": "MyLookAt"}], children=[
        shape("Head", "cone", [0, 0, 0.45], [0.6, 0.8, 0.35], "arrowYellow", rot=[90, 0, 0]),
        shape("Shaft", "cube", [0, 0, -0.2], [0.2, 0.1, 0.7], "arrowYellow")])
    return obj("Robot", [0, 0, -186], tag="Player", active=False, comps=[
        anim,
        {"type": "IKHandling", "enabled": False, "IKWeight": 1.0, "IKTarget": R + "/IKTarget"},
        {"type": "RigidBody", "mass": 150, "freezeRotation": True},
        collider([0.5, 1.1, 0], shape=2, center=[0, 1.05, 0]),
        {"type": "CharacterController"}],
        children=[body, left_arm, upper, obj("IKTarget", [0.6, 1.5, 2.2]), shower, arrow2])

# --------------------------------------------------------------------- UI


def text(name, txt, rect, size=28, layer=2, color=None, align=1, extra=None):
    c = {"type": "Text", "text": txt, "rect": rect, "fontSize": size, "layer": layer, "align": align}
    if color:
        c["color"] = color
    return obj(name, comps=[c] + (extra or []))


def button(name, label, rect, op, target=GPM, typ="GamePlayManager", arg=None, layer=3, color=None,
           key=None, pad=None, on_release=False):
    b = {"target": target, "type": typ, "op": op}
    if arg is not None:
        b["arg"] = arg
    c = {"type": "Button", "label": label, "rect": rect, "layer": layer, "onClick": [b]}
    if color:
        c["color"] = color
    # Shortcuts press the button while it shows, as a tap would.
    if key:
        c["key"] = key
    if pad:
        c["padButton"] = pad
    if on_release:
        c["shortcutOnRelease"] = True
    return obj(name, comps=[c])


def hold_button(name, label, rect, axis, value, color, layer=3):
    return obj(name, comps=[{"type": "HoldButton", "label": label, "rect": rect, "axis": axis, "value": value,
                             "color": color, "layer": layer}])


def click_then(binding_btn):
    return binding_btn


def panel(name, rect, color, children, layer=10, active=False):
    return obj(name, active=active, comps=[{"type": "Panel", "rect": rect, "color": color, "layer": layer}],
               children=children)


def make_hud():
    segs = []
    for i in range(5):
        segs.append(obj("H%d" % (i + 1), comps=[{"type": "Image", "picture": "health",
                                                 "rect": [0.1 + i * 0.032, 0.035, 0.028, 0.03],
                                                 "color": [0.2, 0.9, 0.3, 1], "layer": 2}]))
    # The bar polls the blow count five times a second and drops the segment
    # that matches it, so every counted hit on a burning building shows.
    health = obj("Health", comps=[
        {"type": "UserHealth", "gpm": GPM, "health1": "/MainCanvas/Health/H1", "health2": "/MainCanvas/Health/H2",
         "health3": "/MainCanvas/Health/H3", "health4": "/MainCanvas/Health/H4", "health5": "/MainCanvas/Health/H5"},
        {"type": "Animator", "clips": [{"name": "poll", "length": 0.2, "loop": True,
                                        "events": [{"time": 0.1, "op": "changeHealth"}]}],
         "states": [{"name": "Poll", "clip": "poll"}]},
        {"type": "Panel", "rect": [0.095, 0.03, 0.165, 0.04], "color": [0.05, 0.05, 0.08, 0.6], "layer": 1}],
        children=segs)
    clock = obj("Clock", comps=[
        {"type": "Panel", "rect": [0.44, 0.02, 0.12, 0.07], "color": [0.05, 0.08, 0.15, 0.7], "layer": 1},
        {"type": "Text", "text": "0:00", "rect": [0.44, 0.02, 0.12, 0.07], "fontSize": 34, "layer": 2},
        {"type": "Timer", "text": "/MainCanvas/Clock"}])
    # Phone-style driving controls: the pedals bottom right, the steering
    # bottom left. The wheel and the left/right buttons share the corner;
    # SteeringModeSwitch shows the one the wheel-steering switch selects.
    # Square controls are 0.21 x 0.3733 of a 16:9 screen (269 px at 720p).
    cc = "/MainCanvas/CarControls"
    car_controls = obj("CarControls", comps=[
        {"type": "SteeringModeSwitch", "wheel": cc + "/Wheel", "buttons": cc + "/SteerButtons"}], children=[
        hold_button("GasPedal", "GAS", [0.865, 0.54, 0.11, 0.4], "Throttle", 1, [0.22, 0.62, 0.3, 0.92]),
        hold_button("BrakePedal", "BRAKE", [0.74, 0.66, 0.11, 0.28], "Throttle", -1, [0.78, 0.2, 0.15, 0.92]),
        obj("Wheel", comps=[{"type": "SteeringWheel", "axis": "Steer", "rect": [0.025, 0.56, 0.21, 0.3733],
                             "color": [0.16, 0.16, 0.2, 0.95], "layer": 3}]),
        obj("SteerButtons", active=False, children=[
            hold_button("SteerLeft", "\u25c0", [0.025, 0.68, 0.1, 0.26], "Steer", -1, [0.2, 0.32, 0.62, 0.88]),
            hold_button("SteerRight", "\u25b6", [0.14, 0.68, 0.1, 0.26], "Steer", 1, [0.2, 0.32, 0.62, 0.88])]),
        button("SirenBtn", "Siren", [0.86, 0.25, 0.12, 0.08], "toggleSiren", color=[0.2, 0.35, 0.8, 0.9], key="R",
               pad="rightshoulder"),
        obj("ChangeControlsBtn", comps=[
            {"type": "Image", "picture": "steering_wheel", "rect": [0.86, 0.35, 0.12, 0.08], "layer": 2,
             "color": [0.3, 0.3, 0.35, 0.9]},
            {"type": "Button", "label": "Steering", "rect": [0.86, 0.35, 0.12, 0.08], "layer": 3,
             "onClick": [{"target": GPM, "type": "GamePlayManager", "op": "changeControls"}]}])])
    robo_controls = obj("RoboControls", active=False, children=[
        obj("Joystick", comps=[{"type": "Joystick", "horizontalAxis": "Horizontal", "verticalAxis": "Vertical",
                                "rect": [0.025, 0.56, 0.21, 0.3733], "color": [0.85, 0.85, 0.9, 0.9], "layer": 3}]),
        button("WaterOnBtn", "Water", [0.86, 0.25, 0.12, 0.08], "showerActive", color=[0.15, 0.5, 0.9, 0.9],
               key="E", pad="b"),
        button("WaterOffBtn", "Stop water", [0.86, 0.35, 0.12, 0.08], "showerNotActive", color=[0.3, 0.3, 0.4, 0.9],
               key="E", pad="b", on_release=True),
        button("PunchBtn", "Punch", [0.865, 0.7, 0.11, 0.2], "punch", target="/Robot", typ="CharacterController",
               color=[0.8, 0.3, 0.1, 0.9], pad="x"),
        button("JumpBtn", "Jump", [0.74, 0.76, 0.11, 0.16], "jump", target="/Robot", typ="CharacterController",
               color=[0.3, 0.6, 0.3, 0.9], pad="a")])
    radial = obj("RadialProgressBar", active=False, comps=[
        {"type": "Image", "picture": "ring", "rect": [0.45, 0.4, 0.1, 0.18], "layer": 1, "color": [0.1, 0.1, 0.1, 0.6]}],
        children=[obj("LoadingBar", comps=[{"type": "Image", "picture": "ring_fill", "radial": True, "fillAmount": 0.0,
                                             "rect": [0.45, 0.4, 0.1, 0.18], "layer": 2, "color": [1, 0.8, 0.1, 1]}])])
    return obj("MainCanvas", active=False, children=[
        button("PauseBtn", "II", [0.02, 0.02, 0.06, 0.08], "pauseGame", color=[0.1, 0.1, 0.15, 0.8], key="P",
               pad="start"),
        text("HealthLabel", "Blows", [0.1, 0.07, 0.16, 0.04], size=18, align=0),
        health, clock,
        button("TransformBtn", "Transform", [0.86, 0.12, 0.12, 0.1], "startTransforming", color=[0.85, 0.15, 0.1, 0.95],
               key="T", pad="y"),
        car_controls, robo_controls, radial,
        text("Hint", "Arrows/WASD drive or walk - Space jump - F punch - H controls", [0.27, 0.94, 0.44, 0.04], size=16,
             color=[1, 1, 1, 0.8])])


def dialog_box(owner):
    shrink = {"type": "Animator", "parameters": {"complete": False},
              "clips": [{"name": "full", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1, 1, 1]]}]},
                        {"name": "shrink", "length": 1.2, "tracks": [
                            {"property": "scale", "keys": [[0, 1, 1, 1], [1.2, 0, 0, 0]]}]}],
              "states": [{"name": "Full", "clip": "full"}, {"name": "Shrink", "clip": "shrink"}],
              "transitions": [{"from": "Full", "to": "Shrink", "when": {"complete": True}},
                              {"from": "Shrink", "to": "Full", "when": {"complete": False}}]}
    return obj("Box", comps=[{"type": "Panel", "rect": [0.2, 0.25, 0.6, 0.4], "color": [0.05, 0.12, 0.25, 0.92],
                              "layer": 8}, shrink], children=[
        text("Title", "Mission", [0.2, 0.27, 0.6, 0.07], size=34, layer=9, color=[1, 0.8, 0.2, 1]),
        text("Label", "", [0.23, 0.35, 0.54, 0.18], size=28, layer=9),
        button("CloseBtn", "OK", [0.44, 0.54, 0.12, 0.08], "hideObjBox", target=owner, typ="DialogScript",
               layer=9, color=[0.85, 0.15, 0.1, 1])])


def make_dialog():
    # Hidden at load: the level loader opens it with the objective when a
    # level of 1 to 8 switches from its intro to play.
    return obj("Dialog", active=False, comps=[{"type": "DialogScript", "dialogText": "/Dialog/Box/Label", "gpm": GPM}],
               children=[dialog_box("/Dialog")])


def make_panels():
    dark = [0.04, 0.08, 0.16, 0.92]
    pause = panel("PausePanel", [0.3, 0.2, 0.4, 0.6], dark, [
        text("Title", "Paused", [0.3, 0.23, 0.4, 0.08], size=40, layer=11),
        button("ResumeBtn", "Resume", [0.4, 0.35, 0.2, 0.08], "resumeGame", layer=11, key="P", pad="start"),
        button("RestartBtn", "Restart", [0.4, 0.46, 0.2, 0.08], "restartGameWithAd", layer=11),
        button("LevelsBtn", "Levels", [0.4, 0.57, 0.2, 0.08], "gotoLevelSelection", layer=11),
        button("MenuBtn", "Main menu", [0.4, 0.68, 0.2, 0.08], "toMainMenuWithAd", layer=11)])
    complete = panel("LevelCompletePanel", [0.28, 0.12, 0.44, 0.56], [0.05, 0.2, 0.1, 0.92], [
        text("Title", "Level Complete!", [0.28, 0.15, 0.44, 0.08], size=44, layer=11, color=[1, 0.85, 0.2, 1]),
        text("Note", "The civilians are safe.", [0.28, 0.23, 0.44, 0.05], size=24, layer=11),
        button("NextBtn", "Next", [0.39, 0.31, 0.22, 0.08], "restartGameWithAd", layer=11, color=[0.85, 0.15, 0.1, 1]),
        button("AgainBtn", "Replay", [0.39, 0.41, 0.22, 0.07], "restartGame", layer=11),
        button("LevelsBtn", "Levels", [0.39, 0.5, 0.22, 0.07], "gotoLevelSelection", layer=11),
        button("VehiclesBtn", "Vehicles", [0.29, 0.59, 0.11, 0.06], "toggleUnlockPanel", arg=True, layer=11),
        button("MenuBtn", "Main menu", [0.6, 0.59, 0.11, 0.06], "toMainMenu", layer=11)])
    fail = panel("LevelFailPanel", [0.28, 0.12, 0.44, 0.56], [0.25, 0.05, 0.05, 0.92], [
        text("Title", "Mission Failed", [0.28, 0.15, 0.44, 0.08], size=44, layer=11),
        button("RetryBtn", "Retry", [0.39, 0.27, 0.22, 0.08], "restartGame", layer=11, color=[0.85, 0.15, 0.1, 1]),
        button("SkipBtn", "Skip level (video)", [0.39, 0.37, 0.22, 0.08], "showMediatedRewardedAd", layer=11),
        text("RewardText", "", [0.28, 0.46, 0.44, 0.05], size=22, layer=11, color=[1, 0.85, 0.4, 1]),
        button("LevelsBtn", "Levels", [0.39, 0.52, 0.22, 0.07], "gotoLevelSelection", layer=11),
        button("LeaveBtn", "Main menu", [0.39, 0.6, 0.22, 0.06], "toggleConfirmPanel", arg=True, layer=11)])
    confirm = panel("ConfirmPanel", [0.32, 0.3, 0.36, 0.3], dark, [
        text("Title", "Leave the mission?", [0.32, 0.33, 0.36, 0.08], size=34, layer=11),
        button("YesBtn", "Yes", [0.36, 0.46, 0.12, 0.08], "toMainMenu", layer=11),
        button("NoBtn", "No", [0.52, 0.46, 0.12, 0.08], "toggleConfirmPanel", arg=False, layer=11)], layer=12)
    rate = panel("RateUsPanel", [0.32, 0.3, 0.36, 0.3], dark, [
        text("Title", "Enjoying Snowfire Rescue?", [0.32, 0.33, 0.36, 0.08], size=30, layer=13),
        button("RateBtn", "Rate us", [0.36, 0.46, 0.12, 0.08], "RateUs", layer=13),
        button("LaterBtn", "Later", [0.52, 0.46, 0.12, 0.08], "toggleRatePanel", arg=False, layer=13)], layer=12)
    unlock = panel("UnlockPanel", [0.3, 0.25, 0.4, 0.4], dark, [
        text("Title", "New rescue vehicles", [0.3, 0.28, 0.4, 0.08], size=32, layer=13),
        text("Body", "Unlock more trucks and robots in the garage.", [0.32, 0.37, 0.36, 0.08], size=22, layer=13),
        button("GarageBtn", "Garage", [0.36, 0.52, 0.12, 0.08], "toVehicleSelection", layer=13),
        button("CloseBtn", "Close", [0.52, 0.52, 0.12, 0.08], "toggleUnlockPanel", arg=False, layer=13)], layer=12)
    native = obj("NativeAd", comps=[{"type": "NativeAdView", "enabled": False, "rect": [0.3, 0.7, 0.4, 0.12]}])
    return [pause, complete, fail, confirm, rate, unlock, native]

# --------------------------------------------------------------- managers


def level_manager():
    L = "/Levels/L"
    return obj("LevelManager", comps=[{
        "type": "LevelManager", "gpm": GPM,
        "levels": [L + str(i) for i in range(1, 11)],
        "startingPoints": ["/Starts/S%d" % i for i in range(1, 11)],
        "level1StretcherScene": L + "1/Stretcher",
        "level2StretcherScene": L + "2/Stretcher", "level2cutScene": L + "2/CutScene",
        "level3StretcherScene": L + "3/Stretcher", "level3Building": L + "3/Building", "level3Stones": L + "3/Stones",
        "level4StretcherScene": L + "4/Stretcher", "level4Building": L + "4/Building", "level4Stones": L + "4/Stones",
        "level5StretcherScene1": L + "5/Stretcher1", "level5StretcherScene2": L + "5/Stretcher2",
        "level5SecondObj": L + "5/SecondObj", "level5cutScene": L + "5/CutScene",
        "level6StretcherScene1": L + "6/Stretcher1", "level6Building": L + "6/Building",
        "level6Building1": L + "6/SecondObj/Building1", "level6Stones": L + "6/Stones",
        "level6Stones1": L + "6/SecondObj/Stones1", "level6StretcherScene2": L + "6/Stretcher2",
        "level6SecondObj": L + "6/SecondObj",
        "level7StretcherScene1": L + "7/Stretcher1", "level7StretcherScene2": L + "7/Stretcher2",
        "level7SecondObj": L + "7/SecondObj", "level7FirstObj": L + "7/FirstObj",
        "level7Building": L + "7/SecondObj/Car", "level7cutScene": L + "7/CutScene",
        "level8StretcherScene1": L + "8/Stretcher1", "level8StretcherScene2": L + "8/Stretcher2",
        "level8StretcherScene3": L + "8/Stretcher3", "level8SecondObj1": L + "8/SecondObj1",
        "level8SecondObj2": L + "8/SecondObj2", "level8cutScene": L + "8/CutScene"}])


def game_play_manager():
    return obj("GamePlayManager", comps=[{
        "type": "GamePlayManager", "player": "/Truck", "robot": "/Robot", "robotShower": "/Robot/Shower",
        "mainCam": "/MainCam", "roboCam": "/RoboCam", "mainCanvas": "/MainCanvas",
        "carControls": "/MainCanvas/CarControls", "roboControls": "/MainCanvas/RoboControls",
        "pausePanel": "/PausePanel", "levelFailPanel": "/LevelFailPanel", "levelCompletePanel": "/LevelCompletePanel",
        "confirmPanel": "/ConfirmPanel", "rateUsPanel": "/RateUsPanel", "unlockPanel": "/UnlockPanel",
        "lm": "/LevelManager", "time": "/MainCanvas/Clock", "dialogScript": "/Dialog",
        "rewardText": "/LevelFailPanel/RewardText", "nextBtn": "/LevelCompletePanel/NextBtn",
        "arrow": "/Truck/Arrow", "arrow2": "/Robot/Arrow2",
        "radialProgressBar": "/MainCanvas/RadialProgressBar", "loadingBar": "/MainCanvas/RadialProgressBar/LoadingBar",
        "siren": "/Truck/Siren", "changeControlsBtn": "/MainCanvas/CarControls/ChangeControlsBtn",
        "steeringBtn": "steering_wheel", "ButtonBtn": "steering_buttons",
        "BtnSound": "/Sounds/BtnSound", "crashSound": "/Sounds/CrashSound", "listener": "/Listener",
        "nativeAd": "/NativeAd"}])


def build():
    starts = obj("Starts", children=[obj("S%d" % (i + 1), p, [0, yaw, 0]) for i, (p, yaw) in enumerate(STARTS)])
    levels = obj("Levels", children=[level1(), level2(), level3(), level4(), level5(), level6(), level7(), level8(),
                                     level9(), level10()])
    objects = [
        # Levels first: an active cut-scene camera (tagged MainCamera) is found
        # before the truck's and the robot's, so it renders while it plays.
        levels,
        obj("Sun", rot=[48, 35, 0], comps=[{"type": "Light", "kind": 0, "intensity": 1.0, "color": [1, 0.97, 0.9, 1]}]),
        obj("Fill", rot=[30, 220, 0], comps=[{"type": "Light", "kind": 0, "intensity": 0.35, "color": [0.7, 0.8, 1.0, 1]}]),
        make_city(),
        make_traffic(),
        make_people(),
        starts,
        make_truck(),
        make_robot(),
        # Off during the intro (the level's intro camera shows it); the level
        # loader turns it on with the truck.
        obj("MainCam", [0, 6, -202], [15, 0, 0], tag="MainCamera", active=False, comps=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]},
            {"type": "SmoothFollowCam", "target": "/Truck", "distance": 12, "height": 4.5,
             "heightDamping": 2, "rotationDamping": 3}]),
        obj("RoboCam", [0, 4, -192], tag="MainCamera", active=False, comps=[
            {"type": "Camera", "fieldOfView": 60, "farClip": 600, "clearColor": [0.72, 0.8, 0.9, 1]},
            {"type": "SmoothFollowCam", "target": "/Robot", "distance": 7, "height": 3.5,
             "heightDamping": 3, "rotationDamping": 4}]),
        obj("Listener", comps=[{"type": "AudioListener"}]),
        obj("Sounds", children=[obj("BtnSound", comps=[{"type": "AudioSource", "clip": "click"}]),
                                obj("CrashSound", comps=[{"type": "AudioSource", "clip": "crash"}])]),
        # Background music for a scene started on its own; coming from the
        # menus, their music object survives and this one removes itself.
        obj("Music", tag="Music", comps=[{"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True},
                                         {"type": "BgSoundController"}]),
        make_hud(),
        make_dialog(),
    ] + make_panels() + [level_manager(), game_play_manager()]
    return {
        "comment": "The gameplay scene with its ten levels in a snowy city. Generated by "
                   "tools/make_gameplay_scene.py: edit the script and run it, do not edit this file by hand.",
        "materials": MATERIALS,
        "objects": objects,
    }


def main():
    scene = build()
    text_out = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text_out)
    print("wrote %s (%d bytes)" % (os.path.normpath(OUT), len(text_out)))


if __name__ == "__main__":
    main()

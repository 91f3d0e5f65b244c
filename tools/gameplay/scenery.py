"""Scenery: city blocks, pines, ice rocks, civilians, cars, the ambulance,
avalanches."""

import math

from .primitives import collider, obj, shape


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


def chosen_car(path, name, pos, rot=None):
    """The car the player chose in the car scene, crashed: the saloon (choice
    1) or the coupe, switched by SelectVehicle when the level starts. `path`
    is the path of the object this one goes under."""
    me = path + "/" + name

    def crashed(kind, coupe):
        length = 3.6 if coupe else 4.2
        kids = [shape("Body", "cube", [0, 0.7, 0], [2.0, 0.8, length], kind)]
        if coupe:
            kids.append(shape("Cabin", "sphere", [0, 1.2, -0.3], [1.9, 1.2, 2.6], "soot"))
        else:
            kids.append(shape("Top", "cube", [0, 1.35, -0.2], [1.8, 0.6, 2.2], "soot"))
        for i, (x, z) in enumerate([(-0.95, length * 0.31), (0.95, length * 0.31),
                                    (-0.95, -length * 0.31), (0.95, -length * 0.31)]):
            kids.append(shape("T%d" % i, "cylinder", [x, 0.35, z], [0.7, 0.12, 0.7], "tyre", rot=[0, 0, 90]))
        return obj("SmallCar" if coupe else "LargeCar", children=kids, active=not coupe)

    return obj(name, pos, rot, comps=[{"type": "SelectVehicle", "largeCar": me + "/LargeCar",
                                       "smallCar": me + "/SmallCar"}],
               children=[crashed("saloon", False), crashed("coupe", True)])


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

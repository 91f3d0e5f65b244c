"""The menus' vehicles: the fire truck and its variants (the snow plough,
the crane truck), the road cars of the vehicle selection.
"""

from gameplay.primitives import obj, shape


def part(name, kind, mat, pos, scale, rot=None):
    """A mesh of `kind` in material `mat`: the gameplay primitives' shape, in the menus' argument order."""
    return shape(name, kind, pos, scale, mat, rot=rot)


def wheel(name, x, z, r=1.0):
    return obj(name, pos=(x, 0.5 * r, z), children=[
        part("Tyre", "cylinder", "tyre", (0, 0, 0), (r, 0.2, r), rot=(0, 0, 90)),
        part("Hub", "cylinder", "chrome", (0.05 if x > 0 else -0.05, 0, 0), (r * 0.5, 0.2, r * 0.5), rot=(0, 0, 90)),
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

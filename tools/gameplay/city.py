"""The snowy city every level plays in, its traffic and its pedestrians.

Road map: the avenue runs north-south along x = 0 (z -200 .. 260); two streets
cross it along z = 0 (with a roundabout at the crossing) and z = 120. South of
z = -100 the avenue is a snowy mountain valley between snowbanks.
"""

import math
import random

from .primitives import box, collider, obj, shape
from .scenery import building_visuals, car, pine, walker

# Lots the city keeps for its own landmarks: (x, z, width, depth).
LANDMARK_LOTS = [
    (-18, 45, 14, 16),   # hospital
]


def free(reserved, cx, cz, w, d):
    for (x, z, rw, rd) in reserved:
        if abs(cx - x) < (w + rw) / 2 and abs(cz - z) < (d + rd) / 2:
            return False
    return True


def road_segment(name, x0, z0, x1, z1, width):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    sx = abs(x1 - x0) if abs(x1 - x0) > 0 else width
    sz = abs(z1 - z0) if abs(z1 - z0) > 0 else width
    return shape(name, "cube", [cx, 0.01, cz], [sx, 0.02, sz], "asphalt", )


def make_city(reserved):
    """The city, every level's stage. `reserved` lists the lots (x, z, width,
    depth) the levels keep free of generated buildings."""
    rng = random.Random(20240117)
    kids = []
    kids.append(obj("Ground", [0, -0.5, 0], comps=[collider([700, 1, 700])],
                    children=[shape("Snow", "plane", [0, 0.5, 0], [70, 1, 70], "snow")]))
    roads = [road_segment("Avenue", 0, -200, 0, 260, 14),
             road_segment("Street0", -200, 0, 200, 0, 14),
             road_segment("Street120", -200, 120, 200, 120, 14),
             shape("Ring", "cylinder", [0, 0.015, 0], [42, 0.01, 42], "asphalt"),
             # The little roundabout of the north crossing: a painted ring, no island.
             shape("NorthRing", "cylinder", [0, 0.02, 120], [14.8, 0.01, 14.8], "roadLine"),
             shape("NorthRingInner", "cylinder", [0, 0.025, 120], [13.2, 0.01, 13.2], "asphalt")]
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
    # Sidewalks behind 12 cm kerbs: solid, so wheels climb them rather than
    # sink in, and the truck's springs take the bump.
    walks = []
    for i, (x, z0, z1) in enumerate([(8.5, 24, 113), (-8.5, 24, 113), (8.5, 127, 250), (-8.5, 127, 250),
                                      (8.5, -100, -24), (-8.5, -100, -24)]):
        walks.append(box("S%d" % i, [x, 0.06, (z0 + z1) / 2], [3, 0.12, z1 - z0], "curb", solid=True))
    for i, (z, x0, x1) in enumerate([(8.5, 24, 196), (-8.5, 24, 196), (8.5, -196, -24), (-8.5, -196, -24),
                                      (128.5, 9, 196), (111.5, 9, 196), (128.5, -196, -9), (111.5, -196, -9)]):
        walks.append(box("T%d" % i, [(x0 + x1) / 2, 0.06, z], [x1 - x0, 0.12, 3], "curb", solid=True))
    roads.append(obj("Walks", children=walks))
    # Black ice across the avenue where it leaves the valley: the tyres lose
    # their grip (a hard stop on it slides and squeals), the truck rides over.
    ice = collider([14, 0.05, 12])
    ice["grip"] = 0.15
    roads.append(obj("BlackIce", [0, 0, -69], comps=[ice],
                     children=[shape("Sheen", "cube", [0, 0.03, 0], [13.6, 0.01, 11.6], "ice")]))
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
            if free(reserved, cx, cz, sx, sz):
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
        # Far enough out and narrow enough at the foot (at most 108 m) that
        # no flank reaches the streets: level 9's gate is 209 m from the centre.
        rad = 330
        h = rng.uniform(70, 120)
        mountains.append(shape("M%d" % k, "cone", [math.cos(a) * rad, 0, 30 + math.sin(a) * rad],
                               [h * 1.8, h, h * 1.8], "mountain"))
    kids.append(obj("Mountains", children=mountains))
    # Street lamps along the avenue.
    lamps = []
    for k, z in enumerate(range(-90, 250, 30)):
        if abs(z) < 24 or abs(z - 120) < 12:
            continue
        for side in (-1, 1):
            lamps.append(obj("L%d%s" % (k, "e" if side > 0 else "w"), [side * 7.6, 0, z],
                             comps=[collider([0.36, 5.0, 0.36], center=[0, 2.5, 0])], children=[
                shape("Pole", "cylinder", [0, 2.5, 0], [0.18, 2.5, 0.18], "gate"),
                shape("Lamp", "sphere", [-side * 0.5, 5.1, 0], [0.5, 0.35, 0.5], "lamp")]))
    kids.append(obj("Lamps", children=lamps))
    # The city's edge: a snowbank round the streets' ends, inside the ring of
    # pines, so no truck drives out into the open snow or off the ground.
    edge = [box("North", [0, 1.5, 272], [430, 3, 4], "snowShade", solid=True),
            box("South", [0, 1.5, -216], [430, 3, 4], "snowShade", solid=True),
            box("East", [213, 1.5, 28], [4, 3, 492], "snowShade", solid=True),
            box("West", [-213, 1.5, 28], [4, 3, 492], "snowShade", solid=True)]
    kids.append(obj("Edge", children=edge))
    return obj("City", children=kids)


def traffic_ring(prefix, centre, radius, speed, cars):
    """Cars circling `centre` counter-clockwise seen from above, `cars` as
    (start angle in degrees, material); each stops while the truck, the robot
    or another car is in the zone ahead of it and drives on 6 s after
    something left."""
    out = []
    turn = -math.degrees(speed / radius)
    for i, (deg, mat) in enumerate(cars):
        a = math.radians(deg)
        pos = [centre[0] + math.cos(a) * radius, 0, centre[2] + math.sin(a) * radius]
        # Heading: tangent, counter-clockwise.
        yaw = math.degrees(math.atan2(-math.sin(a), math.cos(a)))
        body = car("Body", [0, 0, 0], mat, tag="Enemy")
        # A kinematic body that its motion carries: its zone ahead then hears
        # the other cars' bodies as well as the truck and the robot.
        # The zone starts 0.3 m up: it hears bodies, not the kerbs it passes.
        out.append(obj("%s%d" % (prefix, i), pos, [0, (yaw + 360) % 360, 0], tag="Enemy", comps=[
            collider([2.4, 1.7, 5.0], trigger=True, center=[0, 1.15, 5.2]),
            {"type": "RigidBody", "isKinematic": True},
            {"type": "Traffic"},
            {"type": "ConstantMotion", "velocity": [0, 0, speed], "angularVelocity": [0, turn, 0]}],
            children=[body]))
    return out


def make_traffic():
    """The roundabout's cars, and two round the little roundabout where the
    avenue crosses the north street (on level 5's route; level 8 comes up
    from the valley and passes it at no steady time)."""
    cars = traffic_ring("Car", (0, 0, 0), 15.0, 6.0, [(0, "carBlue"), (120, "carYellow"), (240, "carGreen")])
    # Their start angles put a car in the way of a player who goes through
    # there at a steady pace on level 5.
    cars += traffic_ring("NorthCar", (0, 0, 120), 7.0, 4.0, [(135, "carWhite"), (315, "carBlue")])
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

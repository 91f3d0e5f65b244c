"""Level 5: the petrol station fire, then the city shop on fire further north."""

from ..fire import flames, my_fire
from ..mission import checkpoint, cut_scene, goal, level_root, stretcher_scene
from ..primitives import collider, obj, shape
from ..scenery import building_visuals

NUMBER = 5
LP = "/Levels/L5"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, 26], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = [(19, 80, 18, 22), (-18, 160, 14, 14)]


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level5StretcherScene1": LP + "/Stretcher1",
        "level5StretcherScene2": LP + "/Stretcher2",
        "level5SecondObj": LP + "/SecondObj",
        "level5cutScene": LP + "/CutScene"}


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


def build():
    lp = LP
    shop_fire = my_fire(lp + "/SecondObj", "Shop", [-18, 0, 160], [10, 7, 10], shop("beige"), [0, 7.2, 0], 2.0)
    second = obj("SecondObj", active=False, children=[
        # South of the shop: the robot stands facing north, the shop ahead.
        goal("Goal", [-6, 0, 150], size=(8, 4, 5)),
        shop_fire])
    kids = [
        cut_scene(lp, [-6, 7, 62], [17, 2, 80], [flames("Blaze", 2.5)], drift=[0, 0, 1.0]),
        petrol_station(),
        my_fire(lp, "Pump", [17, 0, 80], [1.2, 2, 6], pumps(), [0, 1.5, 0], 2.2, active=False),
        stretcher_scene(lp, "Stretcher1", [8, 0, 70], 90, [-4, 4, 60], civilians=2),
        second,
        stretcher_scene(lp, "Stretcher2", [-6, 0, 150], 0, [4, 5, 140], civilians=2),
        # Short of the station: the robot stands facing north, the pumps ahead.
        checkpoint(lp, "Checkpoint", [0, 0, 52], lp + "/Pump", size=(14, 4, 4)),
        chained_cylinders(lp, "GasBottles", [26.0, 0, 80]),
    ]
    kids[0]["children"][1]["position"] = [17, 1, 80]
    return level_root(5, kids)

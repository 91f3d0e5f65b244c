"""Level 8: a bus on fire under an avalanche in the valley, a shop fire on
the north street, and the hospital's beds.

The truck drives north up the valley road to the ice rocks; the robot,
facing north after the transformation, has the rocks and the bus ahead."""

from ..fire import my_fire
from ..mission import checkpoint, cut_scene, goal, level_root, stretcher_scene
from ..primitives import obj, shape
from ..scenery import avalanche, building_visuals, rock_barrier

NUMBER = 8
LP = "/Levels/L8"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, -182], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = [(60, 138, 14, 12)]


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level8StretcherScene1": LP + "/Stretcher1",
        "level8StretcherScene2": LP + "/Stretcher2",
        "level8StretcherScene3": LP + "/Stretcher3",
        "level8SecondObj1": LP + "/SecondObj1",
        "level8SecondObj2": LP + "/SecondObj2",
        "level8cutScene": LP + "/CutScene"}


def bus():
    return [shape("Body", "cube", [0, 1.6, 0], [6, 2.8, 2.6], "coatYellow", rot=[0, 0, 8]),
            shape("Glass", "cube", [0, 2.2, 0], [5.6, 0.8, 2.7], "glass", rot=[0, 0, 8]),
            shape("Snow", "sphere", [-3.5, 1.0, 0.5], [4, 2.5, 5], "snow")]


def build():
    lp = LP
    shop_fire = my_fire(lp + "/SecondObj1", "Shop", [60, 0, 138], [10, 7, 10],
                        building_visuals(10, 7, 10, "teal", "-z", sign=shape("Sign", "cube", [0, 5.8, -5.1], [7, 1.2, 0.1],
                                                                             "coatYellow"), roof="soot"),
                        [0, 7.2, 0], 2.0)
    second1 = obj("SecondObj1", active=False, children=[shop_fire])
    beds = [shape("Bed%d" % i, "cube", [-12 + i * 2.2, 0.5, 47], [1.0, 0.6, 2.0], "bed") for i in range(4)]
    second2 = obj("SecondObj2", active=False, children=beds)
    kids = [
        cut_scene(lp, [-7, 6, -142], [0, 1, -124], [avalanche("Avalanche", [-16, 0, -118], [-2, 0, -122])],
                  drift=[0, 0, 1.2]),
        rock_barrier("IceRocks", -147, 9.5),
        my_fire(lp, "Fire", [0, 0, -124], [6, 3, 2.6], bus(), [0, 2.8, 0], 2.0),
        stretcher_scene(lp, "Stretcher1", [-6, 0, -130], 0, [4, 5, -140], civilians=2),
        second1,
        stretcher_scene(lp, "Stretcher2", [55, 0, 126], 180, [66, 5, 110], civilians=2),
        second2,
        stretcher_scene(lp, "Stretcher3", [0, 0, 40], 270, [4, 5, 30], civilians=3),
        goal("Goal", [0, 0, -134], size=(12, 4, 4), active=False),
        checkpoint(lp, "Checkpoint", [0, 0, -160], lp + "/Goal", size=(14, 4, 4)),
    ]
    return level_root(8, kids)

"""Level 2: burning wrecks below an avalanche at the valley's north end."""

from ..fire import my_fire
from ..mission import checkpoint, cut_scene, goal, level_root, obstacle, stretcher_scene
from ..primitives import collider, obj, shape
from ..scenery import avalanche, car, chosen_car, rock_barrier

NUMBER = 2
LP = "/Levels/L2"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, -70], 180)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level2StretcherScene": LP + "/Stretcher",
        "level2cutScene": LP + "/CutScene"}


def build():
    lp = LP
    cars = [chosen_car(lp + "/Wreck", "CarA", [-1.5, 0, 0], rot=[0, 35, 0]),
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
        # Road works in the east lane on the way down to the checkpoint.
        obstacle("RoadBlock", [2.5, 0.6, -82], [3, 1.2, 1]),
    ]
    return level_root(2, kids)

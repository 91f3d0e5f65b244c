"""Level 2: burning wrecks below an avalanche in the valley, north of the
fire station.

The truck drives north up the valley road; past the road works and the icy
edge the checkpoint stops it short of the ice rocks, and the robot, which
stands facing north after the transformation, has the rocks and the wrecks
straight ahead."""

from ..fire import my_fire
from ..mission import checkpoint, cut_scene, goal, level_root, obstacle, stretcher_scene
from ..primitives import collider, obj, shape
from ..scenery import avalanche, car, chosen_car, rock_barrier

NUMBER = 2
LP = "/Levels/L2"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, -188], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level2StretcherScene": LP + "/Stretcher",
        "level2cutScene": LP + "/CutScene"}


def build():
    lp = LP
    cars = [chosen_car(lp + "/Wreck", "CarA", [-1.5, 0, 0], rot=[0, 145, 0]),
            car("CarB", [1.8, 0, -1.5], "carWhite", rot=[0, 20, 12], wrecked=True, solid=False),
            shape("Snowpile", "sphere", [-4, 0.8, -3], [5, 2.5, 4], "snow")]
    hazard = obj("IcyEdge", [-5.5, 0, -165], tag="destroy", comps=[collider([2, 3, 8], trigger=True, center=[0, 1.5, 0])],
                 children=[shape("Crack", "cube", [0, 0.05, 0], [2, 0.1, 8], "ice")])
    kids = [
        cut_scene(lp, [12, 9, -100], [0, 0, -120], [avalanche("Avalanche", [-16, 0, -125], [0, 0, -122])],
                  drift=[0, 0, -1.5]),
        rock_barrier("IceRocks", -143.5, 9.5),
        my_fire(lp, "Wreck", [0, 0, -122], [6, 2.5, 6], cars, [0, 1.5, 0], 1.8),
        stretcher_scene(lp, "Stretcher", [2, 0, -114], 0, [8, 4, -126], civilians=2),
        hazard,
        goal("Goal", [0, 0, -134], active=False, size=(12, 4, 4)),
        checkpoint(lp, "Checkpoint", [0, 0, -155], lp + "/Goal", size=(14, 4, 4)),
        # Road works at the east bank on the way up to the checkpoint: the
        # centre and the west lane stay free.
        obstacle("RoadBlock", [5.0, 0.6, -168], [3, 1.2, 1]),
    ]
    return level_root(2, kids)

"""Level 6: two burning buildings, one south of the roundabout, one beside
the hospital."""

from ..fire import burning_building, rubble
from ..mission import checkpoint, goal, level_root, obstacle, stretcher_scene
from ..primitives import intro_camera, obj

NUMBER = 6
LP = "/Levels/L6"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, -104], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = [(-18, -50, 14, 14), (18, 45, 14, 14)]


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level6StretcherScene1": LP + "/Stretcher1",
        "level6Building": LP + "/Building",
        "level6Building1": LP + "/SecondObj/Building1",
        "level6Stones": LP + "/Stones",
        "level6Stones1": LP + "/SecondObj/Stones1",
        "level6StretcherScene2": LP + "/Stretcher2",
        "level6SecondObj": LP + "/SecondObj"}


def build():
    lp = LP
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
        # Short of the black ice, the burning building ahead on the left: the
        # robot stands facing north.
        checkpoint(lp, "Checkpoint", [0, 0, -80], lp + "/Goal1", size=(14, 4, 4)),
        # Road works at the west bank short of the checkpoint: the centre
        # and the east lane stay free.
        obstacle("RoadBlock", [-5.0, 0.6, -90], [3, 1.2, 1]),
    ]
    return level_root(6, kids)

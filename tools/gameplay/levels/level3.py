"""Level 3: the burning pharmacy on the west street."""

from ..fire import burning_building, rubble
from ..mission import checkpoint, goal, level_root, obstacle, stretcher_scene
from ..primitives import intro_camera

NUMBER = 3
LP = "/Levels/L3"
# Where the truck starts: position, yaw (degrees).
START = ([-150, 0.9, 0], 90)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = [(-80, 18, 14, 12)]


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level3StretcherScene": LP + "/Stretcher",
        "level3Building": LP + "/Building",
        "level3Stones": LP + "/Stones"}


def build():
    lp = LP
    kids = [
        intro_camera([-96, 7, -10], [-80, 4, 19], drift=[1.5, 0, 0]),
        burning_building("Building", [-80, 0, 19], (10, 8, 9), "cream", "-z", sign_mat="pumpGreen"),
        rubble("Stones", [-80, 0, 19], 10, 9),
        goal("Goal", [-80, 0, 19], size=(6, 3, 5), active=False),
        stretcher_scene(lp, "Stretcher", [-72, 0, 6], 270, [-64, 5, -4], civilians=3),
        # In front of the pharmacy: the robot stands facing north, its front.
        checkpoint(lp, "Checkpoint", [-80, 0, 0], lp + "/Goal", size=(4, 4, 14)),
        # Road works at the north kerb of the west street: the centre and
        # the south lane stay free.
        obstacle("RoadBlock", [-115, 0.6, 5.0], [1, 1.2, 3]),
    ]
    return level_root(3, kids)

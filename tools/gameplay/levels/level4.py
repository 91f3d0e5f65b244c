"""Level 4: the burning shop on the north side of the east street."""

from ..fire import burning_building, rubble
from ..mission import checkpoint, goal, level_root, stretcher_scene
from ..primitives import intro_camera

NUMBER = 4
LP = "/Levels/L4"
# Where the truck starts: position, yaw (degrees).
START = ([175, 0.9, 0], 270)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = [(105, 18, 14, 12)]


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level4StretcherScene": LP + "/Stretcher",
        "level4Building": LP + "/Building",
        "level4Stones": LP + "/Stones"}


def build():
    lp = LP
    kids = [
        intro_camera([121, 7, -10], [105, 3, 19], drift=[-1.5, 0, 0]),
        burning_building("Building", [105, 0, 19], (10, 7, 9), "ochre", "-z", sign_mat="coatBlue"),
        rubble("Stones", [105, 0, 19], 10, 9),
        goal("Goal", [105, 0, 19], size=(6, 3, 5), active=False),
        stretcher_scene(lp, "Stretcher", [97, 0, 6], 90, [89, 5, -4], civilians=2),
        # In front of the shop: the robot stands facing north, its front. A
        # truck that rolls on while the player reads stops short of the
        # roundabout's traffic.
        checkpoint(lp, "Checkpoint", [105, 0, 0], lp + "/Goal", size=(4, 4, 14)),
    ]
    return level_root(4, kids)

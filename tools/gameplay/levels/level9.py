"""Level 9: the run east to the gate past guards and road blocks."""

from ..mission import finish, level_follow_cam, level_objective, level_root, obstacle
from ..primitives import box, obj, shape
from ..scenery import walker

NUMBER = 9
LP = "/Levels/L9"
# Where the truck starts: position, yaw (degrees).
START = ([110, 0.9, 120], 90)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {}


def build():
    lp = LP
    gate = obj("Gate", [190, 0, 120], children=[
        box("PostN", [0, 4, 7.5], [1.5, 8, 1.5], "gate", solid=True),
        box("PostS", [0, 4, -7.5], [1.5, 8, 1.5], "gate", solid=True),
        shape("Beam", "cube", [0, 8.5, 0], [1.5, 1.2, 16.5], "gate"),
        shape("Sign", "cube", [-0.8, 8.5, 0], [0.1, 0.8, 8], "sirenRed")])
    kids = [level_follow_cam(), gate,
            obstacle("Block1", [140, 0.6, 116], [1, 1.2, 6]),
            obstacle("Block2", [160, 0.6, 124], [1, 1.2, 6]),
            obstacle("Block3", [175, 0.6, 115], [1, 1.2, 4])]
    for i, (z0, z1, x) in enumerate([(114, 126, 150), (126, 114, 168)]):
        w, path, mover = walker("Guard%d" % i, [x, 0, z0], "terrorist", "Patrol%d" % i, [[x, 0, z0], [x, 0, z1]],
                                speed=2.0, tag="Enemy")
        mover["path"] = lp + "/Patrol%d" % i
        kids += [w, path]
    kids.append(finish("End", [186, 0, 120], (3, 4, 13)))
    kids.append(level_objective(lp))
    return level_root(9, kids)

"""Level 10: through the barriers and the crowd on the square."""

from ..mission import finish, level_follow_cam, level_objective, level_root, obstacle
from ..primitives import obj
from ..scenery import civilian

NUMBER = 10
LP = "/Levels/L10"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, 30], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {}


def build():
    lp = LP
    kids = [level_follow_cam()]
    coats = ["coatBlue", "coatGreen", "coatPurple", "coatYellow", "coatBlue"]
    square = [[-5, 0, 100], [5, 0, 100], [5, 0, 108], [-5, 0, 108]]
    kids.append(obj("Square", children=[obj("P%d" % i, p) for i, p in enumerate(square)]))
    for i in range(5):
        c = civilian("Civilian%d" % i, square[i % 4], coats[i], extra=[
            {"type": "MyWayPoint", "path": lp + "/Square", "waypoints": [lp + "/Square/P%d" % k for k in range(4)],
             "rand": True, "speed": 1.2 + 0.2 * i, "minDistance": 0.5}])
        kids.append(c)
    kids += [obstacle("Barrier1", [-4, 0.6, 60], [6, 1.2, 1]),
             obstacle("Barrier2", [4, 0.6, 80], [6, 1.2, 1]),
             finish("End", [0, 0, 120], (12, 4, 12)),
             level_objective(lp)]
    return level_root(10, kids)

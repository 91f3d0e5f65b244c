"""Level 9: the escape through the main gate, a pickup-and-drop mission.

The truck starts on the east street and keeps clear of road blocks at the
kerbs (touching one fails the level) and patrolling guards. Short of the gate the road is
barricaded with a skip: driving into the bay in front of it freezes the truck
and its front hooks lift the skip over the cab and tip it into the body
(GarbageTruck's pickup chain, on the truck). The barricade is gone when play
returns, the gate's finish line shows, and driving through it completes the
level."""

from ..mission import billboard, finish, level_follow_cam, level_objective, level_root, obstacle, relay
from ..primitives import box, collider, obj, shape
from ..scenery import walker

NUMBER = 9
LP = "/Levels/L9"
# Where the truck starts: position, yaw (degrees).
START = ([110, 0.9, 120], 90)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []
# The truck's pickup: what its hooks lift, what goes with it, what shows after.
PICKUP = {"trashCan": LP + "/Barricade/Skip", "garbage": LP + "/Barricade/Blocks", "nextDestination": LP + "/End"}

BARRICADE_X = 158.0  # west face of the skip, across the street at z 120


def wiring():
    """The level loader's fields for this level's steps."""
    return {}


def barricade():
    """The skip (no collider: it rides the hooks) in the middle of the road,
    concrete blocks either side and fences over the sidewalks, one solid
    wall across the street that goes with the blocks."""
    skip = obj("Skip", [BARRICADE_X + 1.25, 0, 120], children=[
        shape("Bin", "cube", [0, 1.25, 0], [2.4, 1.9, 4.6], "skip"),
        shape("Rim", "cube", [0, 2.25, 0], [2.6, 0.12, 4.8], "skipDark"),
        shape("Load", "cube", [0, 2.35, 0], [2.0, 0.3, 4.0], "soot"),
        shape("SkidA", "cube", [0, 0.15, -1.6], [2.2, 0.3, 0.4], "skipDark"),
        shape("SkidB", "cube", [0, 0.15, 1.6], [2.2, 0.3, 0.4], "skipDark")])
    # The wall runs from building front to building front, sidewalks too.
    blocks = obj("Blocks", [BARRICADE_X + 1.25, 0, 120], comps=[collider([2.6, 2.6, 22.0], center=[0, 1.3, 0])],
                 children=[shape("JerseyN", "cube", [0, 0.55, 4.8], [1.2, 1.1, 4.4], "curb"),
                           shape("JerseyS", "cube", [0, 0.55, -4.8], [1.2, 1.1, 4.4], "curb"),
                           shape("FenceN", "cube", [0, 0.9, 9.0], [0.2, 1.8, 4.0], "gate"),
                           shape("FenceS", "cube", [0, 0.9, -9.0], [0.2, 1.8, 4.0], "gate"),
                           shape("Tyres", "cylinder", [0.6, 0.3, 6.6], [1.0, 0.3, 1.0], "tyre")])
    return obj("Barricade", children=[skip, blocks])


def build():
    lp = LP
    gate = obj("Gate", [190, 0, 120], children=[
        box("PostN", [0, 4, 7.5], [1.5, 8, 1.5], "gate", solid=True),
        box("PostS", [0, 4, -7.5], [1.5, 8, 1.5], "gate", solid=True),
        shape("Beam", "cube", [0, 8.5, 0], [1.5, 1.2, 16.5], "gate"),
        shape("Sign", "cube", [-0.8, 8.5, 0], [0.1, 0.8, 8], "sirenRed")])
    # The truck's front reaches the bay 1.6 m short of the skip: its forks
    # then sit under the skip's front.
    bay = relay("LiftBay", [BARRICADE_X - 1.1, 0, 120], (1.0, 3, 13), only="/Truck", freeze=True,
                hide=["/MainCanvas"], calls=[("/Truck", "GarbageTruck", "pickUpGarbage")])
    kids = [level_follow_cam(), gate,
            # Road blocks to keep clear of: the north lane first, then the
            # south one; the middle of the street stays free.
            obstacle("Block1", [128, 0.6, 124.5], [1, 1.2, 4]),
            obstacle("Block2", [140, 0.6, 115.5], [1, 1.2, 4]),
            barricade(), bay,
            billboard("LiftSign", [BARRICADE_X - 3, 5.2, 120], [
                shape("Board", "cube", [0, 0, 0], [3.2, 1.0, 0.08], "coatBlue"),
                shape("Arrow", "cube", [0, -0.05, -0.06], [1.6, 0.25, 0.05], "sign"),
                shape("Tip", "cube", [0.75, -0.05, -0.06], [0.25, 0.6, 0.05], "sign")], camera=lp + "/FollowCam")]
    for i, (z0, z1, x) in enumerate([(114, 126, 146), (126, 114, 170)]):
        w, path, mover = walker("Guard%d" % i, [x, 0, z0], "terrorist", "Patrol%d" % i, [[x, 0, z0], [x, 0, z1]],
                                speed=2.0, tag="Enemy")
        mover["path"] = lp + "/Patrol%d" % i
        kids += [w, path]
    # Past the gate the road ends in a snowbank from building row to
    # building row: the gate is the only way on, and nothing lies beyond.
    kids.append(box("Edge", [200, 1.5, 120], [3, 3, 50], "snowShade", solid=True))
    end = finish("End", [186, 0, 120], (3, 4, 13))
    end["active"] = False  # shown by the truck's pickup once the barricade is gone
    kids.append(end)
    kids.append(level_objective(lp))
    return level_root(9, kids)

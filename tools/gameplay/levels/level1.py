"""Level 1: the hut on fire in the mountain valley, south of the fire station.

The truck leaves the station through a boom barrier, stops at the ice rocks
across the valley road, and the robot jumps them and puts the hut out."""

from ..fire import my_fire
from ..mission import checkpoint, goal, level_root, stretcher_scene
from ..primitives import collider, intro_camera, obj, shape
from ..scenery import rock_barrier

NUMBER = 1
LP = "/Levels/L1"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, -190], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level1StretcherScene": LP + "/Stretcher"}


def hut(roof_h=4.0):
    return [shape("Walls", "cube", [0, 1.6, 0], [6, 3.2, 5], "wood"),
            shape("RoofL", "cube", [0, 3.8, -1.3], [6.6, 0.3, 3.2], "snow", rot=[-35, 0, 0]),
            shape("RoofR", "cube", [0, 3.8, 1.3], [6.6, 0.3, 3.2], "snow", rot=[35, 0, 0]),
            shape("Door", "cube", [-1.2, 1.1, -2.52], [1.0, 2.0, 0.05], "soot"),
            shape("Win", "cube", [1.4, 1.8, -2.52], [0.9, 0.8, 0.05], "window"),
            shape("Chimney", "cube", [1.5, 4.5, 1], [0.6, 1.5, 0.6], "brick")]


def barrier_pole(lp, name, post_at, length, trigger_center, trigger_size):
    """A boom barrier across a road (tag "pole"): its warning lamps swap every
    4 s (AnimationSet's goBack cycle) and the boom swings up for good once the
    player reaches the trigger in front of it. The boom has no collider: a
    late rise never stops the truck. The boom points along -x from the post."""
    stripes = [shape("Stripe%d" % i, "cube", [-1.0 - i * 2.0, 0, 0], [1.0, 0.27, 0.27], "sirenRed")
               for i in range(int(length // 2))]
    boom = obj("Boom", [0, 1.1, 0], children=[
        shape("Bar", "cube", [-length / 2, 0, 0], [length, 0.25, 0.25], "stripe")] + stripes)
    lamps = [shape("LampA", "sphere", [0, 1.75, -0.2], [0.3, 0.3, 0.3], "sirenRed"),
             shape("LampB", "sphere", [0, 1.75, 0.2], [0, 0, 0], "sirenRed")]
    anim = {"type": "Animator", "parameters": {"goBack": False, "goUp": False},
            "clips": [
                {"name": "closed", "length": 1, "loop": True, "tracks": [
                    {"path": "LampA", "property": "scale", "keys": [[0, 0.3, 0.3, 0.3]]},
                    {"path": "LampB", "property": "scale", "keys": [[0, 0, 0, 0]]}]},
                {"name": "back", "length": 1, "loop": True, "tracks": [
                    {"path": "LampA", "property": "scale", "keys": [[0, 0, 0, 0]]},
                    {"path": "LampB", "property": "scale", "keys": [[0, 0.3, 0.3, 0.3]]}]},
                {"name": "up", "length": 1.5, "tracks": [
                    {"path": "Boom", "property": "rotation", "keys": [[0, 0, 0, 0], [1.5, 0, 0, -80]]}]}],
            "states": [{"name": "Closed", "clip": "closed"}, {"name": "Back", "clip": "back"},
                       {"name": "Up", "clip": "up"}],
            "transitions": [
                {"from": "Closed", "to": "Back", "when": {"goBack": True}},
                {"from": "Back", "to": "Closed", "when": {"goBack": False}},
                {"from": "Any", "to": "Up", "when": {"goUp": True}}],
            "defaultState": "Closed"}
    offset = [trigger_center[i] - post_at[i] for i in range(3)]
    return obj(name, post_at, tag="pole", comps=[
        anim,
        collider(trigger_size, trigger=True, center=offset),
        {"type": "AnimationSet", "animator": lp + "/" + name}],
        children=[shape("Post", "cylinder", [0, 0.9, 0], [0.35, 0.9, 0.35], "chrome"),
                  shape("Box", "cube", [0, 0.6, 0], [0.6, 1.2, 0.6], "gate"), boom] + lamps)


def build():
    lp = LP
    kids = [
        intro_camera([-8, 9, -175], [3, 2, -124], drift=[0.6, 0, 2.0]),
        rock_barrier("IceRocks", -150, 9.5),
        my_fire(lp, "Hut", [3.5, 0, -122], [6, 4, 5], hut(), [0, 3.2, 0], 2.4),
        stretcher_scene(lp, "Stretcher", [-3.0, 0, -130], 0, [-10, 4, -140], civilians=2),
        goal("Goal", [0, 0, -137], active=False, size=(12, 4, 5)),
        checkpoint(lp, "Checkpoint", [0, 0, -163], lp + "/Goal", size=(14, 4, 4)),
        barrier_pole(lp, "StationBarrier", [7.6, 0, -178], 14, [0, 0, -182.5], [14, 4, 7]),
    ]
    return level_root(1, kids)

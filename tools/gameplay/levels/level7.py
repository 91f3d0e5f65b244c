"""Level 7: a car fire on the north avenue, then a burning wreck with a
civilian trapped inside."""

from ..fire import burning_roof, fire_target, flames, my_fire
from ..mission import checkpoint, cut_scene, goal, level_root, obstacle, stretcher_scene
from ..primitives import obj
from ..scenery import car, chosen_car

NUMBER = 7
LP = "/Levels/L7"
# Where the truck starts: position, yaw (degrees).
START = ([0, 0.9, 140], 0)
# Lots (x, z, width, depth) the city keeps free for this level's buildings.
LOTS = []


def wiring():
    """The level loader's fields for this level's steps."""
    return {
        "level7StretcherScene1": LP + "/Stretcher1",
        "level7StretcherScene2": LP + "/Stretcher2",
        "level7SecondObj": LP + "/SecondObj",
        "level7FirstObj": LP + "/FirstObj",
        "level7Building": LP + "/SecondObj/Car",
        "level7cutScene": LP + "/CutScene"}


def build():
    lp = LP
    first = obj("FirstObj", active=False, children=[
        my_fire(lp + "/FirstObj", "CarFire", [-2, 0, 186],
                [2.4, 2, 4.4], [chosen_car(lp + "/FirstObj/CarFire", "Car", [0, 0, 0])],
                [0, 1.6, 0], 1.6)])
    trapped = car("Car", [0, 0, 0], "carGreen", rot=[0, 0, 0], wrecked=True, solid=False)
    wreck_vis = [trapped] + burning_roof(1.2, 2, 3)
    second = obj("SecondObj", active=False, children=[
        fire_target("Car", [3, 0, 200], (2.4, 2.0, 4.4), wreck_vis),
        goal("Goal", [3, 0, 200], size=(1.8, 2, 3.5), marker=False),
    ])
    kids = [
        cut_scene(lp, [5, 5, 172], [-2, 1, 190], [car("Truckload", [-3, 0, 193], "carWhite", rot=[0, 80, 0], wrecked=True), dict(flames("Blaze", 1.8), position=[-3, 1.2, 193])],
                  drift=[0, 0, 1.0]),
        first,
        stretcher_scene(lp, "Stretcher1", [-6, 0, 180], 0, [6, 4, 172], civilians=1),
        second,
        stretcher_scene(lp, "Stretcher2", [-4, 0, 206], 180, [6, 5, 215], civilians=2),
        checkpoint(lp, "Checkpoint", [0, 0, 168], lp + "/FirstObj", size=(14, 4, 4)),
        # Road works at the east kerb of the north avenue: the centre and the
        # west lane stay free.
        obstacle("RoadBlock", [5.0, 0.6, 156], [3, 1.2, 1]),
    ]
    return level_root(7, kids)

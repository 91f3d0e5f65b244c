#!/usr/bin/env python3
"""Writes the four menu scenes: content/scenes/MainMenu.json, LevelSelection.json,
CharacterSelection.json and VehicleSelection.json.

Each scene is a snowy 3D backdrop built from primitive meshes (a gradient sky
wall, hills, pines, houses, the fire truck) under a canvas of widgets styled
like a mobile game's menus. The pieces live in the menus package beside this
script, on the gameplay scene's primitives (gameplay/primitives.py):

    menus/widgets.py              buttons, cards, titles, the padlock
    menus/backdrop.py             materials, the sky, the village, cameras, lights
    menus/vehicles.py             the fire truck and its variants, the road cars
    menus/main_menu.py            MainMenu.json
    menus/level_selection.py      LevelSelection.json
    menus/character_selection.py  CharacterSelection.json
    menus/vehicle_selection.py    VehicleSelection.json

Run from anywhere:

    python3 tools/make_menu_scenes.py [--out DIR]

DIR defaults to content/scenes.
Standard library only; the output is deterministic.

What the behaviours and tests rely on (and this script must keep): every
object path a behaviour field or a test names (/Menu, /Selection, /Canvas/...,
/Stage/CharacterN, /LargeCar, /SmallCar), each button's onClick binding and
label, each level button's Lock child, which objects start hidden.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from menus.character_selection import character_selection  # noqa: E402
from menus.level_selection import level_selection  # noqa: E402
from menus.main_menu import main_menu  # noqa: E402
from menus.vehicle_selection import vehicle_selection  # noqa: E402

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")


def write(folder, name, scene):
    # Compact, like GamePlay.json: the browser page downloads every scene.
    path = os.path.join(folder, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, separators=(",", ":"), ensure_ascii=False) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=SCENES, help="folder to write the scenes into")
    out = parser.parse_args().out
    write(out, "MainMenu", main_menu())
    write(out, "LevelSelection", level_selection())
    write(out, "CharacterSelection", character_selection())
    write(out, "VehicleSelection", vehicle_selection())


if __name__ == "__main__":
    main()

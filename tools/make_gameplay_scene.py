#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the gameplay scene with its ten levels.

The scene is a snowy city built from primitive meshes (shared by every level),
the fire truck and the robot, their cameras, the heads-up display, the result
panels, the gameplay manager, the level loader and ten level roots with their
mission objects. The pieces live in the gameplay package beside this script:

    gameplay/materials.py   the material table
    gameplay/primitives.py  objects, meshes, colliders, cameras, lights
    gameplay/scenery.py     city blocks, pines, rocks, civilians, cars
    gameplay/fire.py        flames, fires put out by water, burning buildings
    gameplay/mission.py     checkpoints, goals, rescue cut-scenes, obstacles
    gameplay/city.py        the city, its traffic and pedestrians
    gameplay/vehicles.py    the truck and the robot
    gameplay/hud.py         the heads-up display, dialog and panels
    gameplay/managers.py    the level loader and the gameplay manager
    gameplay/levels/levelN.py  one level: its objects, start point, the level
                            loader's wiring of its steps, the lots it keeps
    gameplay/scene.py       puts it all together

Run from anywhere:

    python3 tools/make_gameplay_scene.py [--out DIR]

DIR defaults to content/scenes. Standard library only. The output is
deterministic (fixed random seeds), so the committed JSON is exactly what this
script writes.
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from gameplay.scene import build  # noqa: E402

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=SCENES, help="folder to write GamePlay.json into")
    args = parser.parse_args()
    out = os.path.join(args.out, "GamePlay.json")
    # Compact: the browser page downloads this file, and indentation tripled its size.
    text_out = json.dumps(build(), separators=(",", ":"), ensure_ascii=False) + "\n"
    with open(out, "w", encoding="utf-8") as f:
        f.write(text_out)
    print("wrote %s (%d bytes)" % (os.path.normpath(out), len(text_out)))


if __name__ == "__main__":
    main()

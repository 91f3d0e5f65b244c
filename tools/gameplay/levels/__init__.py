"""The ten levels, one module each: its objects, start point, the level
loader's wiring of its steps and the lots it keeps free in the city."""

from . import level1, level2, level3, level4, level5, level6, level7, level8, level9, level10

LEVELS = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10]

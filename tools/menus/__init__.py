"""Builds the four menu scenes (content/scenes/MainMenu.json, LevelSelection.json,
CharacterSelection.json, VehicleSelection.json) on the gameplay scene's
primitives; the entry point is tools/make_menu_scenes.py."""

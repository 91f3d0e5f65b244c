"""Builds the gameplay scene (content/scenes/GamePlay.json); the entry point
is tools/make_gameplay_scene.py."""

#!/usr/bin/env bash
# Sets up, builds and starts the game: windowed when a display is there,
# headless otherwise. Extra arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: the autoplay bot plays the levels headless for up to ten
  # minutes of game time and prints its progress.
  if [ ${#args[@]} -eq 0 ]; then args=(--headless --autoplay --seconds 600); fi
fi
exec "$root/build/src/snowfire" "${args[@]}"

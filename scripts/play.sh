#!/usr/bin/env bash
# Sets up, builds and starts the game: windowed when a display is there,
# headless otherwise. Extra arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: a headless run that plays the first minute and stops.
  if [ ${#args[@]} -eq 0 ]; then args=(--headless --seconds 60); fi
fi
exec "$root/build/src/snowfire" "${args[@]}"

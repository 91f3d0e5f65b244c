#!/usr/bin/env bash
# Makes the README's pictures in docs/ with the game's own --screenshot:
# the main menu, the level selection, level 1 in truck form, the robot
# spraying the hut fire and the level-complete panel. The gameplay ones are
# the autoplay bot's real play, recorded headless up to the moment of the
# picture and replayed in the window (so the frame is exactly that moment,
# however fast the machine draws). Without a display it runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" bash "${BASH_SOURCE[0]}" "$@"
fi
bash "$root/scripts/build.sh" >/dev/null
bin="$root/build/src/snowfire"
docs="$root/docs"
mkdir -p "$docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "screenshots: $1" >&2
  tail -n 5 "$2" >&2
  exit 1
}

# shot NAME PROGRESS OPTIONS...: a fresh data folder with PROGRESS as its
# settings, then a windowed run that writes docs/NAME.png at its end.
shot() {
  local name="$1" progress="$2"
  shift 2
  mkdir -p "$work/$name"
  printf '%s\n' "$progress" >"$work/$name/settings.json"
  SDL_AUDIODRIVER=dummy "$bin" --data-dir "$work/$name" --seed 1 --screenshot "$docs/$name.png" "$@" \
    2>"$work/$name.log" || fail "$name failed" "$work/$name.log"
  echo "docs/$name.png"
}

# played NAME PROGRESS SECONDS BOT-OPTIONS...: the bot's run recorded headless
# for SECONDS, then replayed in the window for docs/NAME.png.
played() {
  local name="$1" progress="$2" seconds="$3"
  shift 3
  mkdir -p "$work/$name"
  printf '%s\n' "$progress" >"$work/$name/settings.json"
  local status=0
  "$bin" --headless --data-dir "$work/$name" --seed 1 --seconds "$seconds" --record "$work/$name.json" "$@" \
    2>"$work/$name.log" || status=$?
  # 3: the bot's level was still running when the picture was taken, as meant.
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then fail "$name: the run ended with status $status" "$work/$name.log"; fi
  SDL_AUDIODRIVER=dummy "$bin" --replay "$work/$name.json" --screenshot "$docs/$name.png" 2>"$work/$name.log" ||
    fail "$name: the replay failed" "$work/$name.log"
  echo "docs/$name.png"
}

progress='{"privacy": 1, "unlockedLevels": 4}'
shot main-menu "$progress" --frames 60
shot level-selection "$progress" --scene LevelSelection --frames 60
# Level 1 as the bot plays it: the objective closed at 10.5 s, the truck on
# its way; the robot's jet on the hut's burning wall at 29.5 s; complete at
# about 38 s, where the bot stops and the panel stays.
played truck "$progress" 12.5 --autoplay-level 1
played robot-spraying "$progress" 29.5 --autoplay-level 1
played level-complete "$progress" 45 --autoplay-level 1

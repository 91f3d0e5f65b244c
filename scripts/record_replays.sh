#!/usr/bin/env bash
# Records the committed replays in tests/replays/ anew with the current
# build: the autoplay bot's real play of each level's opening (levels 1 to
# 8 from the main menu, 9 and 10 started directly) and of level 1's transformation
# into the robot; and a player's own play of level 9 in the window (under
# Xvfb, keys and clicks from xdotool): the objective closed, then over into
# the north lane's road block, which fails the level. Run it when a change of gameplay or content changes what
# happens in them (the test command then reports "no longer matches"); each
# new file is replayed once to check it reproduces.
#   scripts/record_replays.sh          all of them
#   scripts/record_replays.sh NAME...  only these (e.g. level3-opening)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh" >/dev/null
bin="$root/build/src/snowfire"
out="$root/tests/replays"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Every level unlocked, consent given: the bot goes straight to its level.
progress='{"privacy": 1, "unlockedLevels": 8}'

# record NAME SECONDS BOT-OPTIONS...
record() {
  local name="$1" seconds="$2"
  shift 2
  mkdir -p "$work/$name"
  printf '%s\n' "$progress" >"$work/$name/settings.json"
  local status=0
  "$bin" --headless --data-dir "$work/$name" --seed 1 --seconds "$seconds" --record "$out/$name.json" "$@" \
    2>"$work/$name.log" || status=$?
  # 3: the bot did not finish its level within the seconds, as meant.
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    echo "record_replays: $name: the run ended with status $status" >&2
    tail -n 5 "$work/$name.log" >&2
    exit 1
  fi
  "$bin" --replay "$out/$name.json" 2>&1 | tail -n 1
}

wanted() { [ -z "$selection" ] || [[ " $selection " == *" $1 "* ]]; }
selection="$*"
for level in 1 2 3 4 5 6 7 8; do
  # Menus, the loading screen, the intro and the objective closed: 11 s.
  if wanted "level$level-opening"; then record "level$level-opening" 11 --autoplay-level "$level"; fi
done
for level in 9 10; do
  # Not in the level selection: started directly, the truck placed at once.
  if wanted "level$level-opening"; then record "level$level-opening" 6 --level "$level" --autoplay; fi
done
# The checkpoint, the transformation under the fade and the robot's first steps.
if wanted level1-transformation; then record level1-transformation 18.5 --autoplay-level 1; fi

# play-obstacle NAME: the windowed game at level 9, a click on the
# objective's OK, then the Up arrow held with a touch of Left: the truck
# leaves the middle of the street for the north lane and drives into Block1.
played_into_obstacle() {
  local name="$1"
  mkdir -p "$work/$name"
  printf '%s\n' "$progress" >"$work/$name/settings.json"
  xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    SDL_AUDIODRIVER=dummy "$1" --data-dir "$2" --level 9 --seed 1 --seconds 14 --record "$3" 2>"$4" &
    game=$!
    xdotool search --sync --name "Snowfire Rescue" >/dev/null
    sleep 2
    xdotool mousemove 640 417 click 1
    sleep 0.5
    xdotool keydown Up
    sleep 1.0
    xdotool keydown Left
    sleep 0.6
    xdotool keyup Left
    wait "$game"
    xdotool keyup Up' _ "$bin" "$work/$name" "$out/$name.json" "$work/$name.log"
  # GameOver asks for the failure interstitial (placement 3).
  if ! grep -q "ads: show interstitial placement 3" "$work/$name.log"; then
    echo "record_replays: $name: the level did not fail" >&2
    tail -n 5 "$work/$name.log" >&2
    exit 1
  fi
  "$bin" --replay "$out/$name.json" 2>&1 | tail -n 1
}
if wanted level9-obstacle-fail; then played_into_obstacle level9-obstacle-fail; fi

#!/usr/bin/env bash
# Frame time and memory of the game set against a bare window, measured side
# by side under one Xvfb. For each size (1280x720 and 640x360), three rounds,
# interleaved so that a busy moment of the machine touches every row alike:
# the bare window that only clears and swaps, the bare lit window (one
# full-screen triangle with the game's lighting and fog, bench/window), then
# the main menu and levels 1 to 10 (the bot playing, --level N --autoplay)
# at high and low quality. Prints one table: the medians over the rounds of
# each run's median and p95 frame time, the ratio to the lit window, the
# peak memory and how far it lies over the lit window's; then the headless
# menus' speed as game frames over the process's wall time.
#   scripts/perf.sh [--rounds N] [--seconds S] [--sizes "1280x720 640x360"]
#                   [--qualities "high low"] [--scenes "menu 1 2 ... 10"] [--peer]
# --peer adds a peer 3D game on the same GL to each round at 1280x720:
# SuperTuxKart, when installed (Debian's supertuxkart, not a project
# dependency), on the lighthouse track with 4 karts, every effect off, in
# its own timed profile mode; its mean frame time and peak memory.
# SNOWFIRE_BIN points at another build of the game (an older one, to set its
# figures beside these); it must know --window then, unless --sizes is the
# default window's 1280x720 only. Not part of the test command: figures
# depend on the machine, so no test reads them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds=3
seconds=6
sizes="1280x720 640x360"
qualities="high low"
scenes="menu 1 2 3 4 5 6 7 8 9 10"
peer=0
while [ $# -gt 0 ]; do
  case "$1" in
    --peer) peer=1; shift ;;
    --rounds) rounds="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --qualities) qualities="$2"; shift 2 ;;
    --scenes) scenes="$2"; shift 2 ;;
    *) echo "usage: scripts/perf.sh [--rounds N] [--seconds S] [--sizes LIST] [--qualities LIST] [--scenes LIST] [--peer]" >&2; exit 1 ;;
  esac
done

stk=/usr/games/supertuxkart
if [ "$peer" = 1 ] && [ ! -x "$stk" ]; then
  echo "perf: --peer needs SuperTuxKart (sudo apt-get install supertuxkart)" >&2
  exit 1
fi
if [ ! -f "$root/build/build.ninja" ]; then bash "$root/scripts/build.sh" >/dev/null; fi
cmake --build "$root/build" --parallel 6 --target snowfire LitWindow >/dev/null
bin="${SNOWFIRE_BIN:-$root/build/src/snowfire}"
lit="$root/build/bench/LitWindow"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# One Xvfb for every run, on a display number it picks itself.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

# run KEY COMMAND...: appends "KEY median p95 rss" from the command's stats line.
run() {
  local key="$1"
  shift
  local line
  line="$("$@" 2>>"$work/log" | grep '^stats:' | tail -n 1 || true)"
  if [ -z "$line" ]; then
    echo "perf: $key gave no stats line (see below)" >&2
    tail -n 5 "$work/log" >&2
    exit 1
  fi
  echo "$key $(sed -E 's/.*median ([0-9.]+) p95 ([0-9.]+).*peak rss ([0-9.]+) MB.*/\1 \2 \3/' <<<"$line")" >>"$work/figures"
}

# The peer in profile mode for S seconds, in a home of its own: appends
# "KEY mean-ms mean-ms peak-MB" (its log gives frames and time, no p95).
run_peer() {
  local home="$work/peer-home"
  rm -rf "$home"
  mkdir -p "$home"
  HOME="$home" "$stk" --profile-time="$seconds" --track=lighthouse --numkarts=4 --windowed --screensize=1280x720 \
    --disable-glow --disable-bloom --disable-light-shaft --disable-dof --disable-particles --disable-motion-blur \
    --disable-mlaa --disable-ssao --disable-ibl --disable-dynamic-lights --shadows=0 --anisotropic=0 \
    --disable-hd-textures >/dev/null 2>&1 &
  local pid=$! peak=0 rss
  while kill -0 "$pid" 2>/dev/null; do
    rss="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)"
    if [ -n "$rss" ] && [ "$rss" -gt "$peak" ]; then peak="$rss"; fi
    sleep 0.5
  done
  wait "$pid" || true
  local line
  line="$(grep -h 'Number of frames' "$home"/.config/supertuxkart/*/stdout.log 2>/dev/null | tail -n 1 || true)"
  if [ -z "$line" ]; then
    echo "perf: the peer printed no profile (see $home)" >&2
    exit 1
  fi
  python3 - "$line" "$peak" >>"$work/figures" <<'PY'
import re, sys
frames, seconds = re.search(r"frames: (\d+) time ([\d.]+)", sys.argv[1]).groups()
ms = float(seconds) * 1000 / int(frames)
print(f"1280x720 peer - {ms:.3f} {ms:.3f} {int(sys.argv[2]) / 1024:.1f}")
PY
}

frames=$((seconds * 60))
for size in $sizes; do
  window=()
  [ "$size" != "1280x720" ] && window=(--window "$size")
  for round in $(seq "$rounds"); do
    if [ "$peer" = 1 ] && [ "$size" = 1280x720 ]; then run_peer; fi
    run "$size clear -" "$lit" --clear --frames "$frames" --size "$size"
    run "$size lit -" "$lit" --frames "$frames" --size "$size"
    for quality in $qualities; do
      for scene in $scenes; do
        data="$work/data-$size-$quality-$scene-$round"
        mkdir -p "$data"
        # Quality is a saved setting: the run's data folder holds it.
        [ "$quality" = low ] && echo '{"quality": 1}' >"$data/settings.json"
        if [ "$scene" = menu ]; then
          args=(--scene MainMenu)
        else
          args=(--level "$scene" --autoplay)
        fi
        run "$size $quality $scene" "$bin" --data-dir "$data" --seed 1 --stats --seconds "$seconds" "${window[@]}" \
          "${args[@]}"
      done
    done
  done
done

# The headless menus' full run: each menu scene for a minute of game time
# (3600 frames), then the bot from the main menu through the selections
# into level 1 for a minute; game frames over the process's wall time,
# start-up and loads included.
headless=()
for scene in MainMenu LevelSelection CharacterSelection VehicleSelection autoplay; do
  mkdir -p "$work/headless-$scene"
  args=(--scene "$scene")
  [ "$scene" = autoplay ] && args=(--autoplay)
  start=$(date +%s.%N)
  "$bin" --headless --data-dir "$work/headless-$scene" --seed 1 --seconds 60 "${args[@]}" >/dev/null 2>>"$work/log" || true
  end=$(date +%s.%N)
  headless+=("$scene $start $end")
done

python3 - "$work/figures" "${headless[@]}" <<'PY'
import statistics, sys
rows = {}
order = []
for line in open(sys.argv[1]):
    size, quality, scene, median, p95, rss = line.split()
    key = (size, quality, scene)
    if key not in rows:
        rows[key] = []
        order.append(key)
    rows[key].append((float(median), float(p95), float(rss)))
def med(key, i):
    return statistics.median(r[i] for r in rows[key])
print("| size | quality | run | median ms | p95 ms | x lit window | peak MB | MB over lit |")
print("|---|---|---|---|---|---|---|---|")
for key in order:
    size, quality, scene = key
    lit = (size, "lit", "-")
    name = {"clear": "bare window, clear and swap", "lit": "bare lit window",
            "peer": "peer: SuperTuxKart, lighthouse, 4 karts (mean)"}.get(quality, "main menu" if scene == "menu" else "level " + scene)
    ratio = med(key, 0) / med(lit, 0) if lit in rows else float("nan")
    over = med(key, 2) - med(lit, 2) if lit in rows else float("nan")
    q = quality if scene != "-" else "-"
    print(f"| {size} | {q} | {name} | {med(key, 0):.1f} | {med(key, 1):.1f} | {ratio:.2f} | {med(key, 2):.0f} | {over:+.0f} |")
print("\n| headless, 60 s of game (3600 frames) | wall s | x real time |")
print("|---|---|---|")
for run in sys.argv[2:]:
    scene, start, end = run.split()
    wall = float(end) - float(start)
    name = "the bot, main menu to level 1" if scene == "autoplay" else scene
    print(f"| {name} | {wall:.3f} | {60 / wall:.0f} |")
PY

#!/usr/bin/env bash
# Installs the Debian packages a stage needs, and nothing that is already
# there (apt is only touched when something is missing). Needs no network
# beyond the Debian archive.
#   scripts/setup.sh            the build and the game (scripts/build.sh, play.sh)
#   scripts/setup.sh test       and the test command's sanitizer tree
#   scripts/setup.sh web        and the browser build and its tests (scripts/web.sh)
# scripts/test.sh asks for both at once, so a fresh machine installs in one go.
# Its own output is one line a step; apt's detail goes to the log it names.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl-dev libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libimgui-dev libstb-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  xdotool  # scripts/record_replays.sh plays one replay with real keys and clicks
  python3  # runs the scene generators in tools/, which a content test checks
)
for stage in "$@"; do
  case "$stage" in
    # The sanitizers' runtime names the frames of a report through
    # llvm-symbolizer, which clang only recommends: without it a report on
    # a fresh machine has no symbols, and the tests that read one fail.
    test) packages+=(llvm-14) ;;
    # The browser tests run Chromium; as a user (not root) it starts only in
    # its sandbox, which is a package of its own. python3-fonttools cuts the
    # page's font to the glyphs its UI draws; zopfli compresses its downloads.
    web) packages+=(emscripten chromium chromium-sandbox dpkg-dev python3 python3-fonttools zopfli) ;;
    *)
      echo "usage: scripts/setup.sh [test] [web]" >&2
      exit 1
      ;;
  esac
done

# The build compiles Dear ImGui's SDL2 and OpenGL3 backends from where
# libimgui-dev ships them, under /usr/share/doc. Machines set up to leave
# documentation out (dpkg path-exclude) need that folder let in.
imgui_backend=/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp
keep_imgui_docs=(-o "Dpkg::Options::=--path-include=/usr/share/doc/libimgui-dev/*")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  if ! installed "$p" && [[ " ${missing[*]} " != *" $p "* ]]; then missing+=("$p"); fi
done
reinstall_imgui=false
if installed libimgui-dev && [ ! -f "$imgui_backend" ]; then reinstall_imgui=true; fi

if [ ${#missing[@]} -eq 0 ] && [ "$reinstall_imgui" = false ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "setup: to install: ${missing[*]:-nothing new}; ImGui backend sources to restore: $reinstall_imgui" >&2
    echo "setup: run this script as root (or install sudo) to install them" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

mkdir -p "$root/build"
log="$root/build/setup.log"
: >"$log"
# A fresh cloud machine often runs its own apt at first boot: wait up to ten
# minutes for its locks instead of failing. dpkg's lock apt waits for by
# itself; the package lists' and the archive cache's it does not, so a
# run that found one of them held is tried again.
wait_lock=(-o DPkg::Lock::Timeout=600)
export DEBIAN_FRONTEND=noninteractive
# run_apt LOG-LINE APT-ARGS...: one line here, apt's output into the log; on a
# failure the log's end, so the reason is on screen.
run_apt() {
  local line="$1"; shift
  echo "setup: $line (details in $log)"
  local waited=0 mark
  while :; do
    mark=$(wc -l <"$log")
    if "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" "$@" >>"$log" 2>&1; then
      return 0
    fi
    if tail -n "+$((mark + 1))" "$log" | grep -q "Could not get lock" && [ "$waited" -lt 600 ]; then
      if [ "$waited" -eq 0 ]; then echo "setup: another package manager is at work; waiting for it (up to 10 min)"; fi
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    echo "setup: apt-get $* failed; the end of $log:" >&2
    tail -n 15 "$log" >&2
    exit 1
  done
}
run_apt "updating the package lists" update
if [ ${#missing[@]} -gt 0 ]; then
  run_apt "installing ${#missing[@]} packages: ${missing[*]}" install -y --no-install-recommends "${keep_imgui_docs[@]}" "${missing[@]}"
fi
if [ ! -f "$imgui_backend" ]; then
  run_apt "restoring Dear ImGui's backend sources" install -y --no-install-recommends --reinstall "${keep_imgui_docs[@]}" libimgui-dev
fi

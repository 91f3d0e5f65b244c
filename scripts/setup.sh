#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: packages already present are skipped, and apt is only touched
# when something is missing. Needs no network beyond the Debian archive.
set -euo pipefail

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
# Callers add what only they need (scripts/web.sh: emscripten, chromium).
packages+=("$@")

# The build compiles Dear ImGui's SDL2 and OpenGL3 backends from where
# libimgui-dev ships them, under /usr/share/doc. Machines set up to leave
# documentation out (dpkg path-exclude) need that folder let in.
imgui_backend=/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_sdl.cpp
keep_imgui_docs=(-o "Dpkg::Options::=--path-include=/usr/share/doc/libimgui-dev/*")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for p in "${packages[@]}"; do
  if ! installed "$p"; then missing+=("$p"); fi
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
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${keep_imgui_docs[@]}" "${missing[@]}"
fi
if [ ! -f "$imgui_backend" ]; then
  echo "setup: restoring Dear ImGui's backend sources"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends --reinstall "${keep_imgui_docs[@]}" libimgui-dev
fi

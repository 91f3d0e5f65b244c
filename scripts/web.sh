#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) into build-web/:
# snowfire.html, snowfire.js, snowfire.wasm and snowfire.data (the content
# folder, packed). Installs what it needs as setup.sh does: Debian's
# emscripten, chromium for the browser tests, and the Debian source packages
# of SDL2, SDL2_mixer, Bullet and Dear ImGui, which it fetches with apt into
# build-web/deps/ (the system's apt configuration is left alone) and builds
# once with emscripten.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve build-web/ on http://127.0.0.1:PORT/snowfire.html
#                             (PORT from SNOWFIRE_WEB_PORT, default 8014)
#   scripts/web.sh --test     build, then run the headless-browser tests
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
deps="$out/deps"
prefix="$deps/prefix"
jobs="${SNOWFIRE_WEB_JOBS:-$(nproc)}"
mode="${1:-build}"

# python3-fonttools: the page carries only the glyphs its UI draws; zopfli
# compresses its downloads.
bash "$root/scripts/setup.sh" emscripten chromium dpkg-dev python3 python3-fonttools zopfli

export NODE_PATH=/usr/share/nodejs
# pkg-config sees only the libraries built here, never the system's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
# Libraries built -O2: small and fast enough, and quick to build.
opt=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG")

# --- Debian source packages, fetched through a deb-src list of our own ---
fetch_sources() {
  local apt="$deps/apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$deps/src"
  # The same archive and suites as the system's lists, as source entries.
  local list
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] && sed 's/^Types:.*$/Types: deb-src/' "$list"
    echo
  done >"$apt/sources.list.d/snowfire-src.sources"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list.d/snowfire-src.list"
  fi
  local o=(-o "Dir::Etc::sourcelist=/dev/null" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
           -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
  # A third-party list without sources must not stop us: what counts is
  # that the packages below are found.
  apt-get "${o[@]}" -qq update || echo "web: some source lists could not be read; going on"
  (cd "$deps/src" && apt-get "${o[@]}" -qq source --download-only "$@" >/dev/null)
}

# Unpacks a fetched source package (Debian's patches applied) once; prints its folder.
unpack() {
  local dsc
  dsc="$(ls "$deps/src/$1"_*.dsc | head -n 1)"
  local dir="$deps/src/$(basename "$dsc" .dsc | sed 's/_\([^-]*\)-[^-]*$/-\1/')"
  if [ ! -d "$dir" ]; then
    (cd "$deps/src" && dpkg-source -x "$(basename "$dsc")" >/dev/null 2>&1)
  fi
  echo "$dir"
}

stamp() { echo "$deps/built-$1"; }

build_sdl2() {
  local src
  src="$(unpack libsdl2)"
  emcmake cmake -S "$src" -B "$deps/build/sdl2" -G Ninja "${opt[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF \
    -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_HIDAPI=OFF >/dev/null
  cmake --build "$deps/build/sdl2" --parallel "$jobs" >/dev/null
  cmake --install "$deps/build/sdl2" >/dev/null
}

build_sdl2_mixer() {
  local src
  src="$(unpack libsdl2-mixer)"
  # Only WAVE: the game synthesizes its clips as WAV in memory.
  emcmake cmake -S "$src" -B "$deps/build/sdl2_mixer" -G Ninja "${opt[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON >/dev/null
  cmake --build "$deps/build/sdl2_mixer" --parallel "$jobs" >/dev/null
  cmake --install "$deps/build/sdl2_mixer" >/dev/null
  # Its CMake build installs no pkg-config file.
  cat >"$prefix/lib/pkgconfig/SDL2_mixer.pc" <<EOF
Name: SDL2_mixer
Description: mixer library for Simple DirectMedia Layer
Version: 2.6.2
Requires: sdl2
Libs: -L$prefix/lib -lSDL2_mixer
Cflags: -I$prefix/include/SDL2
EOF
}

build_bullet() {
  local src
  src="$(unpack bullet)"
  # Single precision, as Debian's libbullet-dev that the desktop build links.
  emcmake cmake -S "$src" -B "$deps/build/bullet" -G Ninja "${opt[@]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=OFF >/dev/null
  # Only the three libraries the physics layer links.
  cmake --build "$deps/build/bullet" --parallel "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
  mkdir -p "$prefix/include/bullet" "$prefix/lib/pkgconfig"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
  cat >"$prefix/lib/pkgconfig/bullet.pc" <<EOF
Name: bullet
Description: Bullet Continuous Collision Detection and Physics Library
Version: 3.24
Libs: -L$prefix/lib -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I$prefix/include/bullet
EOF
}

build_imgui() {
  local src
  src="$(unpack imgui)"
  local b="$deps/build/imgui"
  mkdir -p "$b" "$prefix/include/imgui/backends" "$prefix/share/imgui/backends" "$prefix/lib/pkgconfig"
  local f pids=()
  for f in imgui imgui_draw imgui_tables imgui_widgets; do
    em++ -std=c++20 -O2 -DNDEBUG -w -I"$src" -c "$src/$f.cpp" -o "$b/$f.o" &
    pids+=($!)
  done
  for f in "${pids[@]}"; do wait "$f"; done
  emar rcs "$prefix/lib/libimgui.a" "$b"/*.o
  cp "$src"/*.h "$prefix/include/imgui/"
  cp "$src"/backends/imgui_impl_sdl.h "$src"/backends/imgui_impl_opengl3.h "$src"/backends/imgui_impl_opengl3_loader.h \
    "$prefix/include/imgui/backends/"
  cp "$src"/backends/imgui_impl_sdl.cpp "$src"/backends/imgui_impl_opengl3.cpp "$prefix/share/imgui/backends/"
  cat >"$prefix/lib/pkgconfig/imgui.pc" <<EOF
Name: imgui
Description: Dear ImGui
Version: 1.86
Libs: -L$prefix/lib -limgui
Cflags: -I$prefix/include/imgui
EOF
}

# Header-only libraries come from the system's packages, reached through a
# folder of their own so the system's /usr/include never meets emscripten's.
link_headers() {
  mkdir -p "$prefix/include/web" "$prefix/share/cmake" "$prefix/lib/pkgconfig"
  local h
  for h in nlohmann glm stb; do ln -sfn "/usr/include/$h" "$prefix/include/web/$h"; done
  rm -rf "$prefix/share/cmake/nlohmann_json" "$prefix/share/cmake/glm"
  # Their CMake packages with the include folder pointed at ours.
  local p
  for p in nlohmann_json glm; do
    mkdir -p "$prefix/share/cmake/$p"
    for f in /usr/share/cmake/"$p"/*.cmake; do
      sed "s#\${_IMPORT_PREFIX}/include#$prefix/include/web#g; s#\"/usr/include\"#\"$prefix/include/web\"#g" \
        "$f" >"$prefix/share/cmake/$p/$(basename "$f")"
    done
  done
  # Debian's libstb carries the implementations; here the one the renderer
  # uses (PNG writing) is compiled once.
  mkdir -p "$deps/build/stb"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$deps/build/stb/stb.c"
  emcc -O2 -w -I/usr/include/stb -c "$deps/build/stb/stb.c" -o "$deps/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$deps/build/stb/stb.o"
  cat >"$prefix/lib/pkgconfig/stb.pc" <<EOF
Name: stb
Description: stb single-file libraries
Version: 0
Libs: -L$prefix/lib -lstb
Cflags: -I$prefix/include/web/stb
EOF
  # WebGL 2 is OpenGL ES 3.0; the renderer's GL header comes from emscripten.
  cat >"$prefix/lib/pkgconfig/epoxy.pc" <<EOF
Name: epoxy
Description: OpenGL ES 3.0 through emscripten's WebGL 2
Version: 1.5
Cflags: -I$root/src/app/web/gl
EOF
}

start=$SECONDS
versions="sdl2-2.26.5 sdl2_mixer-2.6.2 bullet-3.24 imgui-1.86 o2"
if [ ! -f "$(stamp "$versions")" ]; then
  echo "web: fetching and building SDL2, SDL2_mixer, Bullet and Dear ImGui (once)"
  rm -rf "$deps/build" "$prefix" "$deps"/built-*
  fetch_sources libsdl2 libsdl2-mixer bullet imgui
  # Bullet and ImGui need nothing else: they build beside SDL2 and SDL2_mixer.
  (build_bullet && build_imgui) &
  others=$!
  build_sdl2
  build_sdl2_mixer
  wait "$others"
  link_headers
  touch "$(stamp "$versions")"
  echo "web: libraries built in $((SECONDS - start)) s"
fi

emcmake cmake -S "$root" -B "$out" -G Ninja "${opt[@]}" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSNOWFIRE_BUILD_TESTS=OFF -DSNOWFIRE_BUILD_BENCH=OFF \
  -DSNOWFIRE_IMGUI_BACKEND_SOURCES="$prefix/share/imgui/backends" \
  -DSNOWFIRE_IMGUI_BACKEND_HEADERS="$prefix/include/imgui/backends" >/dev/null
cmake --build "$out" --parallel "$jobs"
echo "web: built $out/snowfire.html in $((SECONDS - start)) s"

case "$mode" in
  --serve)
    port="${SNOWFIRE_WEB_PORT:-8014}"
    echo "web: open http://127.0.0.1:$port/snowfire.html (Ctrl-C stops)"
    # Only the page's own files, no listings, no links out of the folder.
    exec python3 "$root/scripts/serve_web.py" "$out" "$port"
    ;;
  --test)
    # The bot's game time is compared with the desktop build's, when there is one.
    desktop=()
    if [ -x "$root/build/src/snowfire" ]; then desktop=("$root/build/src/snowfire"); fi
    status=0
    python3 "$root/tests/web/browser_test.py" "$out" "${desktop[@]}" || status=$?
    if [ "$status" -eq 77 ]; then
      echo "web: browser tests skipped (see above)"
      status=0
    fi
    exit "$status"
    ;;
  build) ;;
  *)
    echo "usage: scripts/web.sh [--serve|--test]" >&2
    exit 1
    ;;
esac

#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest, in two build trees:
#   build/       the normal build (scripts/build.sh)
#   build-asan/  clang with the address and undefined-behaviour sanitizers
#                (no recovery: the first report fails the test), with the
#                libFuzzer targets and without the benchmarks
# Render tests need a display: without one each run goes under Xvfb.
# Another tree is one more build_tree + run_tests pair below.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

build_tree() {  # build_tree DIR CMAKE-ARGS...
  local dir="$1"; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" --parallel "$jobs"
}

run_tests() {  # run_tests DIR [VAR=VALUE...]: the environment of the tests
  local dir="$1"; shift
  local run=(env "$@" ctest --test-dir "$root/$dir" --output-on-failure --parallel "$jobs" --timeout 600)
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
  fi
  "${run[@]}"
}

bash "$root/scripts/build.sh"
run_tests build

build_tree build-asan -DCMAKE_CXX_COMPILER=clang++ -DSNOWFIRE_SANITIZE=ON \
  -DSNOWFIRE_BUILD_FUZZ=ON -DSNOWFIRE_BUILD_BENCH=OFF
# Leaks are reported, except the ones the suppressions file lays at the
# display and audio stacks' door (it names only system libraries). SDL loads
# Mesa's GL driver with each window and unloads it after: preloaded, the
# driver stays mapped, so what it holds at exit is neither reported as lost
# nor traced to a module that is gone. The OpenGL ES windows come through
# EGL, whose Mesa vendor library is unloaded the same way.
mesa_dri="$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)"
mesa_egl="$(ls /usr/lib/*/libEGL_mesa.so.0 2>/dev/null | head -n 1 || true)"
run_tests build-asan \
  LD_PRELOAD="${mesa_dri:+libGLX_mesa.so.0 ${mesa_egl:+$mesa_egl }$mesa_dri}" \
  ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1" \
  LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The browser build, in headless Chromium from a loopback server.
bash "$root/scripts/web.sh" --test

#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest, in two build trees:
#   build/       the normal build (as scripts/build.sh makes it)
#   build-asan/  clang with the address and undefined-behaviour sanitizers
#                (no recovery: the first report fails the test), with the
#                libFuzzer targets and without the benchmarks
# then the browser build in headless Chromium (scripts/web.sh --test).
# Render tests need a display: without one each run goes under Xvfb.
# Every test must run: a skip anywhere fails the command (SNOWFIRE_NO_SKIP),
# and so does a compiler warning in these trees (scripts/play.sh's build
# keeps warnings as warnings).
# Another tree is one more build_tree + run_tests pair below.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export SNOWFIRE_NO_SKIP=1

build_tree() {  # build_tree DIR CMAKE-ARGS...
  local dir="$1"; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
  cmake --build "$root/$dir" --parallel "$jobs"
}

run_tests() {  # run_tests DIR [VAR=VALUE...]: the environment of the tests
  local dir="$1"; shift
  local run=(env "$@" ctest --test-dir "$root/$dir" --output-on-failure --no-tests=error --parallel "$jobs"
             --timeout 600)
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
  fi
  local out="$root/$dir/ctest.log"
  "${run[@]}" | tee "$out"
  # The gtest programs fail a skip themselves; this catches any other
  # test that CTest counts as not run.
  if grep -q "The following tests did not run" "$out"; then
    echo "test: tests in $dir did not run (listed above); every test must run here" >&2
    exit 1
  fi
}

# Everything every stage below needs, in one go.
bash "$root/scripts/setup.sh" test web
build_tree build -DCMAKE_BUILD_TYPE=RelWithDebInfo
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

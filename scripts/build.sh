#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/, with
# compiler warnings as warnings (scripts/test.sh makes them errors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF >/dev/null
cmake --build "$root/build" --parallel "$(nproc)"

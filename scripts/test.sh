#!/usr/bin/env bash
# Installs what is missing, builds Velkora from scratch with warnings as
# errors, runs every test, runs the window tests under the sanitizers, and
# runs each reader's fuzz target briefly. Each phase prints its time as it
# ends, and the run closes with all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

phase "install dependencies" bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
phase "configure ci" cmake --preset ci --fresh
phase "build ci" cmake --build --preset ci -j "$jobs"
QT_QPA_PLATFORM=offscreen phase "test ci" ctest --preset ci -j "$jobs"
# The window tests once more under the address and undefined-behaviour
# sanitizers, built alone in build/asan on the logic libraries the ci build
# has just compiled: a use after free fails them.
phase "configure asan" cmake --preset asan --fresh -DVLK_LOGIC_FROM="$PWD/build/ci"
phase "build asan" cmake --build --preset asan -j "$jobs"
phase "test asan" ctest --preset asan -j "$jobs"
bash scripts/fuzz.sh

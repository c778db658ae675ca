#!/usr/bin/env bash
# Installs what is missing, builds Velkora from scratch with warnings as
# errors, runs every test, runs the window tests under the sanitizers, and
# runs each reader's fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci --fresh
cmake --build --preset ci -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset ci -j "$jobs"
# The window tests once more under the address and undefined-behaviour
# sanitizers, built alone in build/asan: a use after free fails them.
cmake --preset asan --fresh
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
bash scripts/fuzz.sh

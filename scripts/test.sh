#!/usr/bin/env bash
# Installs what is missing, builds Velkora from scratch with warnings as
# errors and the windows under the address and undefined-behaviour sanitizers,
# runs every test (a use after free in a window fails its test), and runs each
# reader's fuzz target briefly. Each phase prints its time as it
# ends, and the run closes with all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

phase "install dependencies" bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
phase "configure ci" cmake --preset ci --fresh
phase "build ci" cmake --build --preset ci -j "$jobs"
QT_QPA_PLATFORM=offscreen phase "test ci" ctest --preset ci -j "$jobs"
bash scripts/fuzz.sh

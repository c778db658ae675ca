#!/usr/bin/env bash
# Installs what is missing, builds Velkora from scratch with warnings as
# errors, runs every test, and runs each reader's fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset ci --fresh
cmake --build --preset ci -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset ci -j "$jobs"
bash scripts/fuzz.sh

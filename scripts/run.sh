#!/usr/bin/env bash
# Installs what is missing, builds Velkora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
# Every program a user starts, not the tests: vlk, the programs it starts
# itself (vlk00, vlk99, and krn after an upgrade), and vlkstore, which moves a
# data set to a database server and back.
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)" --target vlk vlk00 vlk99 krn vlkstore

program=build/dev/programs/vlk
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "The main program was not built: $program is missing." >&2
exit 1

#!/usr/bin/env bash
# Installs what is missing, builds Velkora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset dev >/dev/null
# The programs a user starts (vlk starts vlk00 and vlk99 itself), not the tests.
cmake --build --preset dev -j "$(nproc 2>/dev/null || echo 2)" --target vlk vlk00 vlk99

program=build/dev/programs/vlk
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "The main program was not built: $program is missing." >&2
exit 1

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
# The tests' temporary folders, each with its own databases, go to memory
# where the machine has it to spare (4 GiB free in /dev/shm): they are
# written, synced and removed by the thousand, and a disk's journal makes
# that cost a good share of the run.
tests_tmp=""
shm_free_kib=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "${shm_free_kib:-0}" -ge $((4 * 1024 * 1024)) ]; then
  tests_tmp=$(mktemp -d /dev/shm/vlk.XXXXXX)
  # Open to all as /tmp is: the tests of read-only folders run as nobody.
  chmod 1777 "$tests_tmp"
fi
status=0
# The tests wait more than they compute (a window's event loop and timers,
# the database server's answers): two to a core keep the cores busy, where
# one to a core left some of their time idle.
TMPDIR=${tests_tmp:-${TMPDIR:-/tmp}} QT_QPA_PLATFORM=offscreen phase "test ci" ctest --preset ci -j "$((jobs * 2))" || status=$?
[ -z "$tests_tmp" ] || rm -rf "$tests_tmp"
[ "$status" -eq 0 ] || exit "$status"
bash scripts/fuzz.sh

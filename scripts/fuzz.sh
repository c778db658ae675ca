#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang and runs each for a few seconds
# from its seeds; a crash fails. Without clang and libFuzzer it says so and
# does nothing. FUZZ_SECONDS sets the time of each target (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

seconds=${FUZZ_SECONDS:-5}
jobs=$(nproc 2>/dev/null || echo 2)
if ! command -v clang++-19 >/dev/null 2>&1; then
  echo "No clang++-19: the fuzz targets are skipped."
  exit 0
fi
configure() { cmake --preset fuzz >/dev/null; }
phase "configure fuzz" configure
if ! grep -q '^VLK_HAVE_LIBFUZZER:INTERNAL=1' build/fuzz/CMakeCache.txt; then
  echo "clang++-19 has no libFuzzer: the fuzz targets are skipped."
  exit 0
fi
phase "build fuzz" cmake --build --preset fuzz -j "$jobs"

# The targets' scratch files stay in the build folder.
export TMPDIR=$PWD/build/fuzz/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

# One target's run; what it finds is kept in a corpus of its own, and the
# seeds stay as they are.
run_target() {
  local target=$1 name corpus
  name=$(basename "$target" _fuzz)
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  echo "Fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="build/fuzz/$name-" "$corpus" "fuzz/seeds/$name" 2>"build/fuzz/$name.log" || {
    tail -n 40 "build/fuzz/$name.log" >&2
    echo "The $name fuzz target found a fault: see build/fuzz/$name.log" >&2
    return 1
  }
}
export -f run_target
export seconds

# The targets run side by side, one to a core, so that the run takes its
# time once for every core rather than once for every target.
run_targets() {
  ls build/fuzz/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'run_target "$1"' _ {}
}
phase "run fuzz targets" run_targets

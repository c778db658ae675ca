# Times the phases of a script; sourced by scripts/test.sh and scripts/fuzz.sh.
#
#   phase NAME COMMAND...   runs the command and prints how long it took on the
#                           clock and in CPU (user plus system, its processes and
#                           theirs); the command's exit status is the phase's
#   phase_summary           prints every phase of the run and the totals
#
# The phases are kept in the file VLK_PHASE_LOG names, which a script run by
# another (fuzz.sh by test.sh) inherits, so that the first one's summary holds
# them all.

if [ -z "${VLK_PHASE_LOG:-}" ]; then
  VLK_PHASE_LOG=$(mktemp "${TMPDIR:-/tmp}/vlk-phases.XXXXXX")
  export VLK_PHASE_LOG
  _vlk_phase_owner=1
else
  _vlk_phase_owner=0
fi
_vlk_times=$(mktemp "${TMPDIR:-/tmp}/vlk-times.XXXXXX")

# Sets the variable named by $1 to the CPU time of this shell's finished
# children and theirs, in milliseconds. `times` runs in this shell, not in a
# command substitution's subshell, which has children of its own.
_vlk_children_cpu_ms() {
  times >"$_vlk_times"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
    ms = 0
    for (i = 1; i <= 2; i++) {
      split($i, part, "m")
      sub("s", "", part[2])
      ms += (part[1] * 60 + part[2]) * 1000
    }
    printf "%d\n", ms
  }' "$_vlk_times")"
}

_vlk_now_ms() {
  local now=${EPOCHREALTIME/[.,]/}
  echo $((now / 1000))
}

phase() {
  local name=$1
  shift
  local start before after status=0
  start=$(_vlk_now_ms)
  _vlk_children_cpu_ms before
  "$@" || status=$?
  _vlk_children_cpu_ms after
  local wall=$(($(_vlk_now_ms) - start)) used=$((after - before))
  printf '%s\t%d\t%d\t%d\n' "$name" "$wall" "$used" "$status" >>"$VLK_PHASE_LOG"
  printf '== %s: %d s on the clock, %d s of CPU%s\n' "$name" $(((wall + 500) / 1000)) $(((used + 500) / 1000)) \
    "$([ "$status" -eq 0 ] || echo ", failed ($status)")"
  return "$status"
}

phase_summary() {
  [ "$_vlk_phase_owner" -eq 1 ] || return 0
  # A phase told more than once (the test server, once for each server the
  # tests started and stopped) is one line, its times added up.
  awk -F'\t' '
    BEGIN { printf "\n%-28s %10s %10s\n", "phase", "clock (s)", "CPU (s)" }
    !($1 in w) { order[++n] = $1 }
    { w[$1] += $2; c[$1] += $3; if ($4 != 0) failed[$1] = 1; wall += $2; cpu += $3 }
    END {
      for (i = 1; i <= n; i++)
        printf "%-28s %10.0f %10.0f%s\n", order[i], w[order[i]] / 1000, c[order[i]] / 1000, (order[i] in failed ? "  failed" : "")
      printf "%-28s %10.0f %10.0f\n", "total", wall / 1000, cpu / 1000
    }' "$VLK_PHASE_LOG"
}

_vlk_phases_end() {
  phase_summary
  rm -f "$_vlk_times"
  [ "$_vlk_phase_owner" -eq 0 ] || rm -f "$VLK_PHASE_LOG"
}
trap _vlk_phases_end EXIT

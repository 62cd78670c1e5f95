#!/usr/bin/env bash
# Runs every fuzz harness of a fuzz build tree for a set time, several at once.
#   tools/run-fuzzers.sh <fuzz build dir> <seconds> [jobs]
# FUZZ_ONLY=<regex> runs only the harnesses whose names match. FUZZ_SEED=<n> fixes the
# fuzzers' random seed, so that a run repeats what an earlier run with that seed tried.
# FUZZ_WORKERS=<n> (default 1) runs n processes of each harness on its one corpus, for the long
# runs: each worker's log is <name>.<k>.log, and the executions printed are all workers' summed.
# With a fixed seed, worker k takes the seed plus k - 1, so that the workers try different inputs.
# FUZZ_RUNS=<n> ends each harness after n executions (shared evenly among its workers), or at the
# time given, whichever comes first: the long runs count executions rather than seconds.
# Each harness starts from its seeds (written by its seed writer into corpus/<name>/) and its
# kept regressions; what it finds is kept under <build>/crashes/<name>/, its log under
# <build>/logs/<name>.log. Prints each harness's executions and time; fails when any harness
# found a crash, a leak, a hang or an out-of-memory input.
set -uo pipefail
build=${1:?fuzz build dir}
# Seed writers and harnesses see paths through the program's own drive mapping, which does not
# follow the shell's working directory: every path handed to them is absolute.
build=$(cd "$build" && pwd)
seconds=${2:-60}
jobs=${3:-$(nproc)}
list="$build/fuzzers.txt"
[ -s "$list" ] || { echo "no fuzz harnesses in $build (configure it with -DKW6_FUZZ=ON)"; exit 1; }
mkdir -p "$build/crashes" "$build/logs" "$build/corpus"

# One libFuzzer process of a harness, its output added to its log.
# A feature counts as rare while fewer than 4 inputs have shown it. At the default (255) the
# rare set of a young corpus holds thousands of features, and the entropic schedule looks up
# every feature of every input in it: with the heavy harnesses (whole imports, each touching
# thousands of edges) that lookup was a quarter to a half of the run. At 4 the set stays near its
# 100 rarest; 60 s runs reached as many edges and features or more, at 1.1 to 1.5 times the
# inputs a second.
run_worker() {
  local binary=$1 seconds=$2 crashes=$3 log=$4 seed=$5 runs=$6
  shift 6
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" ${seed:+-seed="$seed"} ${runs:+-runs="$runs"} -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -entropic_feature_frequency_threshold=4 -print_final_stats=1 -artifact_prefix="$crashes/" "$@" >>"$log" 2>&1
}

run_one() {
  local build=$1 seconds=$2 line=$3
  IFS='|' read -r name binary seeds regressions <<<"$line"
  local corpus="$build/corpus/$name" crashes="$build/crashes/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$crashes"
  if [ -n "$seeds" ] && ! "$seeds" "$corpus" >"$log" 2>&1; then
    echo "FAIL $name: the seed writer failed (see $log)"
    return 1
  fi
  local dirs=("$corpus")
  [ -d "$regressions" ] && dirs+=("$regressions")
  local workers=${FUZZ_WORKERS:-1} logs=() pids=() k
  if [ "$workers" -le 1 ]; then
    logs=("$log")
  else
    for k in $(seq 1 "$workers"); do
      logs+=("$build/logs/$name.$k.log")
      : >"${logs[-1]}"
    done
  fi
  local each_runs=""
  [ -n "${FUZZ_RUNS:-}" ] && each_runs=$(((FUZZ_RUNS + workers - 1) / workers))
  for k in "${!logs[@]}"; do
    run_worker "$binary" "$seconds" "$crashes" "${logs[$k]}" "${FUZZ_SEED:+$((FUZZ_SEED + k))}" "$each_runs" "${dirs[@]}" &
    pids+=($!)
  done
  local rc=0 pid
  for pid in "${pids[@]}"; do
    wait "$pid" || rc=$?
  done
  # A worker that stopped on a finding prints no final count: the sum then says it lacks one.
  local runs=0 unknown="" took=0 timed="" each worker_took
  local worker_log
  for worker_log in "${logs[@]}"; do
    each=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$worker_log" | tail -1 | grep -o '[0-9]*$')
    [ -n "$each" ] || unknown="+?"
    runs=$((runs + ${each:-0}))
    worker_took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$worker_log" | tail -1 | awk '{print $5}')
    [ -n "$worker_took" ] && timed=1
    [ "${worker_took:-0}" -gt "$took" ] && took=$worker_took
  done
  # (A worker that ended on a finding prints no time: the run's time stands for it.)
  [ -n "$timed" ] || took=$seconds
  [ "$runs" -eq 0 ] && [ -n "$unknown" ] && runs="?" unknown=""
  runs+=$unknown
  local as=""
  [ "$workers" -gt 1 ] && as=" ($workers workers)"
  if [ $rc -eq 0 ]; then
    printf 'ok   %-28s %12s executions in %s s%s\n' "$name" "$runs" "$took" "$as"
  else
    printf 'FAIL %-28s after %s executions; input kept in %s (see %s)\n' "$name" "$runs" "$crashes" "${logs[*]}"
  fi
  return $rc
}
export -f run_worker
export -f run_one

chosen=$(grep -E "^(${FUZZ_ONLY:-.*})\|" "$list")
[ -n "$chosen" ] || { echo "no harness matches ${FUZZ_ONLY:-}"; exit 1; }
echo "Fuzzing $(wc -l <<<"$chosen") harnesses for ${seconds} s each, $jobs at a time"
xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {} <<<"$chosen"
rc=$?
# The campaigns (programs that kill or fault the program's own savers at seeded random
# moments) run for the same time each, with the fuzzers' seed when one is fixed.
if [ -s "$build/campaigns.txt" ] && [ -z "${FUZZ_ONLY:-}" ]; then
  while read -r campaign; do
    [ -n "$campaign" ] || continue
    log="$build/logs/$(basename "$campaign").log"
    if ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 "$campaign" --seed "${FUZZ_SEED:-$RANDOM}" --seconds "$seconds" \
      >"$log" 2>&1; then
      printf 'ok   %-28s %s\n' "$(basename "$campaign")" "$(tail -1 "$log")"
    else
      printf 'FAIL %-28s (see %s)\n' "$(basename "$campaign")" "$log"
      rc=1
    fi
  done <"$build/campaigns.txt"
fi
[ $rc -eq 0 ] && echo "Every harness ran clean." || echo "A harness found a fault."
exit $rc

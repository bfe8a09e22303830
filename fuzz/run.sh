#!/usr/bin/env bash
# Runs every fuzz target of a build tree (default build-fuzz) for FUZZ_SECONDS
# seconds each (default 600), one after another, and prints a line of
# figures per target. New inputs go to a scratch corpus in the build tree,
# seeded by fuzz/corpus/TARGET, which stays as checked in; a crash leaves its
# input under BUILD/fuzz-work/crashes/ and fails the run.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$source_dir/../build-fuzz}" && pwd)
seconds=${FUZZ_SECONDS:-600}
work=$build/fuzz-work
# The targets that write files make theirs in TMPDIR; in memory a rewrite
# takes microseconds instead of the milliseconds a disk's flush costs.
memory=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=/dev/shm; fi
TMPDIR=$(mktemp -d "$memory/quorvane-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
failed=()

printf '%-16s %10s %8s %8s %8s %s\n' target executions edges corpus crashes log
for source in "$source_dir"/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  scratch=$work/corpus/$name
  crashes=$work/crashes/$name
  log=$work/$name.log
  mkdir -p "$scratch" "$crashes"
  crashed=0
  # The scratch corpus comes first: libFuzzer adds new inputs to the first
  # directory only.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$scratch" "$source_dir/corpus/$name" >"$log" 2>&1 || crashed=1
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  edges=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$last")
  printf '%-16s %10s %8s %8s %8s %s\n' "$name" "${executions:-?}" "${edges:-?}" "${corpus:-?}" \
    "$(find "$crashes" -type f | wc -l)" "$log"
  if [ "$crashed" = 1 ]; then
    failed+=("$name")
    grep -A30 -E '^==[0-9]+==ERROR|runtime error|deadly signal|ALARM|out-of-memory' "$log" | head -60 >&2 || true
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]}; inputs in $work/crashes" >&2
  exit 1
fi

#!/bin/bash
# An hour of the song (900 measures) rendered by two builds of quorvane-tool
# side by side, on the processors given (default 0,1: two cores), from each
# start into /dev/null and into a file on tmpfs (/dev/shm, removed after each
# run), the two builds taking turns: times real time by wall clock (median of
# RUNS) and the peak memory.
# The digits of the first sound at 16,000,000 are set against one
# `quorvane-tool digits 16000001` on the same processors.
# EDITION (default current) is the edition rendered.
# usage: benchmarks/render_speed.sh OLD_TOOL NEW_TOOL DATA_DIR [RUNS] [CPUS] [EDITION]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_TOOL NEW_TOOL DATA_DIR [RUNS] [CPUS] [EDITION]" >&2
  exit 2
fi
old=$1 new=$2 data=$3 runs=${4:-3} cpus=${5:-0,1} edition=${6:-current}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a whole number above 0" >&2; exit 2; }
for tool in "$old" "$new"; do
  [ -x "$tool" ] || { echo "not an executable: $tool" >&2; exit 2; }
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
[ -d /dev/shm ] || { echo "needs /dev/shm (tmpfs)" >&2; exit 2; }
work=$(mktemp -d /dev/shm/render-speed.XXXXXX)
trap 'rm -rf "$work"' EXIT

readonly kHourSeconds=3600

# run TOOL START OUT: "wall-seconds peak-KB" of one render.
run() {
  local tool=$1 start=$2 out=$3
  /usr/bin/time -f '%e %M' -o "$work/time" taskset -c "$cpus" "$tool" render --data "$data" \
    --start "$start" --measures 900 --edition "$edition" --format raw --out "$out" 2>/dev/null
  rm -f "$work/hour.raw"
  cat "$work/time"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-26s %12s %12s %10s %10s\n' "an hour from" "old x" "new x" "old MB" "new MB"
for start in 1 10000000 16000000; do
  for out in /dev/null "$work/hour.raw"; do
    where=$([ "$out" = /dev/null ] && echo "/dev/null" || echo "tmpfs")
    line=()
    # Old and new take turns, so that a change in the machine's load meets both.
    : >"$work/figures-old"
    : >"$work/figures-new"
    for _ in $(seq "$runs"); do
      run "$old" "$start" "$out" >>"$work/figures-old"
      run "$new" "$start" "$out" >>"$work/figures-new"
    done
    for build in old new; do
      wall=$(cut -d' ' -f1 "$work/figures-$build" | median)
      peak=$(cut -d' ' -f2 "$work/figures-$build" | sort -n | tail -1)
      line+=("$(awk -v w="$wall" -v h=$kHourSeconds 'BEGIN { printf "%.0f", h / w }')"
        "$(awk -v k="$peak" 'BEGIN { printf "%.0f", k / 1024 }')")
    done
    printf '%-26s %11sx %11sx %10s %10s\n' "$start into $where" "${line[0]}" "${line[2]}" \
      "${line[1]}" "${line[3]}"
  done
done
digits=$(for _ in $(seq "$runs"); do
  /usr/bin/time -f '%e' -o "$work/time" taskset -c "$cpus" "$new" digits 16000001 >/dev/null
  cat "$work/time"
done | median)
echo "one digits 16000001: $digits s (processors $cpus, median of $runs)"

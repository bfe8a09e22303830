#!/bin/bash
# Measures whole cycles of the song through the program's own offline
# render, in the exact and the clean mode: integrated loudness, loudness
# range and true peak of the cycle, samples clipped by the mixdown, the
# offset, the loudest measures and windows against the median measure, the
# time and the runs of 3 s windows over +6 and +8 LU, each section's loudness
# and the jumps between sections, and in the clean mode the limiter's and the
# leveller's gain. One cycle is 180 sections (5760 measures, 6.4 hours):
# every combination of primary file, secondary file, mask row and fill phase
# occurs once in it.
#   measure_cycle.sh [--edition current|classic] [--data DIR] [--tool TOOL]
#                    [--measures N] [--modes "exact clean"] [--sections] [--blame N]
#                    BUILD_DIR [START...]
# Starts default to 1 and 5760001 (a second cycle, as a check). A cycle takes
# two to four minutes a mode on a quiet core; --measures shortens the span.
set -euo pipefail
usage="usage: measure_cycle.sh [--edition E] [--data DIR] [--tool TOOL] [--measures N] [--modes M] [--sections] [--blame N] BUILD_DIR [START...]"
edition=current data= tool= measures=5760 modes="exact clean" figure_options=()
while [[ $# -gt 0 && $1 == --* ]]; do
  case "$1" in
    --edition) edition=${2:?$usage}; shift 2 ;;
    --data) data=${2:?$usage}; shift 2 ;;
    --tool) tool=${2:?$usage}; shift 2 ;;
    --measures) measures=${2:?$usage}; shift 2 ;;
    --modes) modes=${2:?$usage}; shift 2 ;;
    --sections) figure_options+=(--sections); shift ;;
    --blame) figure_options+=(--blame "${2:?$usage}"); shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
build=${1:?$usage}
shift
starts=("$@")
[[ ${#starts[@]} -gt 0 ]] || starts=(1 5760001)
data=$(realpath "${data:-$build/data}")
tool=${tool:-$build/tools/quorvane-tool}
python=${PYTHON:-python3}  # with numpy and scipy
# A python of its own on the path may lack them; Debian's has them.
"$python" -c 'import numpy, scipy' 2>/dev/null || python=/usr/bin/python3
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for start in "${starts[@]}"; do
  for mode in $modes; do
    began=$SECONDS
    echo "== $edition edition, $mode, $measures measures from $start"
    flags=() logs=()
    if [ "$mode" = clean ]; then
      flags=(--clean --reduction-log "$work/limiter.gr" --level-log "$work/leveller.gr")
      logs=(--reduction "$work/limiter.gr" --level "$work/leveller.gr")
    fi
    "$tool" render --data "$data" --start "$start" --measures "$measures" --edition "$edition" \
      "${flags[@]}" --out "$work/cycle.raw" >/dev/null 2>&1
    "$tool" trace --data "$data" --start "$start" --measures "$measures" --edition "$edition" \
      >"$work/trace.json" 2>/dev/null
    ffmpeg -hide_banner -nostats -f s16le -ar 44100 -ac 2 -i "$work/cycle.raw" \
      -af ebur128=peak=true -f null - 2>&1 |
      awk '/Summary/ {s = 1} s && / I:/ {i = $2} s && /LRA:/ && !l {l = $2} s && /Peak:/ {p = $2}
           END {printf "whole cycle     %6s LUFS, loudness range %s LU, true peak %s dBTP\n", i, l, p}'
    "$python" "$here/cycle_figures.py" "$work/cycle.raw" "$work/trace.json" "${logs[@]}" \
      "${figure_options[@]}"
    echo "($((SECONDS - began)) s)"
    rm -f "$work/cycle.raw" "$work"/*.gr
  done
done

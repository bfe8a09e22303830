#!/bin/bash
# An hour of the song (900 measures) rendered by two builds of quorvane-tool
# side by side, in times real time: by wall clock and by processor time
# (user + system), which a busy machine disturbs less. From measure 1 the
# mixdown sets the pace; deep in the song (START 10000000), the digits.
# usage: benchmarks/render_hour.sh OLD_TOOL NEW_TOOL DATA_DIR [RUNS] [START]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_TOOL NEW_TOOL DATA_DIR [RUNS] [START]" >&2
  exit 2
fi
old=$1 new=$2 data=$3 runs=${4:-3} start=${5:-1}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a whole number above 0" >&2; exit 2; }
[[ $start =~ ^-?[0-9]+$ ]] || { echo "START must be a measure number" >&2; exit 2; }
for tool in "$old" "$new"; do
  [ -x "$tool" ] || { echo "not an executable: $tool" >&2; exit 2; }
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The figure is the render itself, not the disk: the output goes nowhere.
ln -s /dev/null "$work/hour.raw"
render() { printf '%q render --data %q --start %q --measures 900 --out %q' "$1" "$data" "$start" "$work/hour.raw"; }

hyperfine --runs "$runs" --warmup 1 --export-json "$work/runs.json" \
  -n old "$(render "$old")" -n new "$(render "$new")"

python3 - "$work/runs.json" <<'PY'
import json, statistics, sys
song = 900 * 4.0
print(f"\n{'':4} {'wall s':>8} {'x real time':>12} {'cpu s':>8} {'x real time':>12}")
for r in json.load(open(sys.argv[1]))["results"]:
    wall = statistics.median(r["times"])
    cpu = r["user"] + r["system"]
    print(f"{r['command']:4} {wall:8.2f} {song / wall:11.0f}x {cpu:8.2f} {song / cpu:11.0f}x")
PY

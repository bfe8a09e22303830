#!/bin/bash
# An hour of the song (900 measures) rendered from measure 1 by two builds of
# quorvane-tool side by side, in times real time: by wall clock and by
# processor time (user + system), which a busy machine disturbs less.
# usage: benchmarks/render_hour.sh OLD_TOOL NEW_TOOL DATA_DIR [RUNS]
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_TOOL NEW_TOOL DATA_DIR [RUNS]" >&2
  exit 2
fi
old=$1 new=$2 data=$3 runs=${4:-3}
for tool in "$old" "$new"; do
  [ -x "$tool" ] || { echo "not an executable: $tool" >&2; exit 2; }
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The figure is the render itself, not the disk: the output goes nowhere.
ln -s /dev/null "$work/hour.raw"
render() { printf '%q render --data %q --start 1 --measures 900 --out %q' "$1" "$data" "$work/hour.raw"; }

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

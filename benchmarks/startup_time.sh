#!/bin/bash
# Start-up of the current edition from a stored position, for two builds side
# by side: the seconds from launch until the device first takes sound, with
# the program under its own Xvfb and SDL's disk audio driver. Deep in the song
# the replay's digit positions set the time, near the start the replay's work.
# usage: benchmarks/startup_time.sh OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [RUNS]
#   *_SRC_DIR: a build's src/ folder holding quorvane
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [RUNS]" >&2
  exit 2
fi
old=$(realpath -- "$1") new=$(realpath -- "$2") data=$(realpath -- "$3") runs=${4:-5}
for build in "$old" "$new"; do
  [ -x "$build/quorvane" ] || { echo "not an executable: $build/quorvane" >&2; exit 2; }
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a whole number above 0" >&2; exit 2; }
source "$(dirname "$0")/xvfb_session.sh"
start_display

# seconds_to_sound PROGRAM POSITION: one start from POSITION (as the even
# file; the odd one holds the measure before).
seconds_to_sound() {
  local program=$1 position=$2 run="$work/run" began size
  rm -rf "$run"
  mkdir "$run"
  for file in "$data"/*; do ln -s "$file" "$run/"; done
  rm -f "$run/meas1.txt" "$run/meas2.txt"
  echo "$position" >"$run/meas1.txt"
  echo $((position - 1)) >"$run/meas2.txt"
  began=$(date +%s.%N)
  (cd "$run" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$run/sound.raw" "$program" \
    >/dev/null 2>&1) &
  program_pid=$!
  while kill -0 "$program_pid" 2>/dev/null; do
    size=$(stat -c %s "$run/sound.raw" 2>/dev/null || echo 0)
    if [ "$size" -gt 0 ] && ! cmp -s -n "$size" "$run/sound.raw" /dev/zero; then
      python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" \
        "$began" "$(date +%s.%N)"
      break
    fi
    sleep 0.01
  done
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

printf '%-12s %10s %10s   (median of %d, seconds until the first sound)\n' start old new "$runs"
for position in 100000 16000000; do
  # The builds take turns, run by run, so that a change in the machine's
  # load falls on both.
  : >"$work/old" && : >"$work/new"
  for _ in $(seq "$runs"); do
    seconds_to_sound "$old/quorvane" "$position" >>"$work/old"
    seconds_to_sound "$new/quorvane" "$position" >>"$work/new"
  done
  printf '%-12s %10s %10s\n' "$position" "$(median <"$work/old")" "$(median <"$work/new")"
done

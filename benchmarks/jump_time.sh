#!/bin/bash
# A jump deep into the song, for two builds side by side: quorvane plays from
# measure 1 under its own Xvfb with SDL's disk audio driver, is sent j, the
# measure and Return, and the figure is the seconds from Return until the
# measure jumped to is prepared (its stored position), when the jump's
# silent replay is behind and the song is heard there. Deep in the song the
# replay's digit positions set the time. The builds take turns, run by run.
# usage: benchmarks/jump_time.sh OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [RUNS] [MEASURE]
#   *_SRC_DIR: a build's src/ folder holding quorvane
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [RUNS] [MEASURE]" >&2
  exit 2
fi
old=$(realpath -- "$1") new=$(realpath -- "$2") data=$(realpath -- "$3") runs=${4:-5}
target=${5:-16000000}
for build in "$old" "$new"; do
  [ -x "$build/quorvane" ] || { echo "not an executable: $build/quorvane" >&2; exit 2; }
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a whole number above 0" >&2; exit 2; }
[[ $target =~ ^[1-9][0-9]*$ ]] || { echo "MEASURE must be a measure above 0" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "needs xdotool (apt-get install xdotool)" >&2; exit 2; }
source "$(dirname "$0")/xvfb_session.sh"
start_display

# stored_position DIR: the larger of the two measures saved in DIR, 0 for none.
stored_position() {
  local even odd
  even=$(tr -dc '0-9' <"$1/meas1.txt" 2>/dev/null || true)
  odd=$(tr -dc '0-9' <"$1/meas2.txt" 2>/dev/null || true)
  even=${even:-0} odd=${odd:-0}
  echo $((even > odd ? even : odd))
}

# seconds_to_land PROGRAM: one jump from measure 1 to $target.
seconds_to_land() {
  local program=$1 run="$work/run" window="" size=0 began
  rm -rf "$run"
  mkdir "$run"
  for file in "$data"/*; do ln -s "$file" "$run/"; done
  rm -f "$run/meas1.txt" "$run/meas2.txt"
  (cd "$run" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$run/sound.raw" "$program" \
    >/dev/null 2>&1) &
  program_pid=$!
  # Playing: its window is up and the device has taken sound.
  for _ in $(seq 3000); do
    [ -z "$window" ] && window=$(xdotool search --name '^Q U O R V A N E$' 2>/dev/null | tail -n 1 || true)
    size=$(stat -c %s "$run/sound.raw" 2>/dev/null || echo 0)
    if [ -n "$window" ] && [ "$size" -gt 0 ] && ! cmp -s -n "$size" "$run/sound.raw" /dev/zero; then
      break
    fi
    kill -0 "$program_pid" 2>/dev/null || { echo "$program ended before it played" >&2; exit 1; }
    sleep 0.01
  done
  [ -n "$window" ] || { echo "$program showed no window" >&2; exit 1; }
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --delay 60 j
  xdotool type --delay 60 "$target"
  xdotool key Return
  began=$(date +%s.%N)
  while [ "$(stored_position "$run")" -lt "$target" ]; do
    kill -0 "$program_pid" 2>/dev/null || { echo "$program ended during the jump" >&2; exit 1; }
    sleep 0.01
  done
  python3 -c "import sys; print(f'{float(sys.argv[2]) - float(sys.argv[1]):.2f}')" \
    "$began" "$(date +%s.%N)"
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

: >"$work/old" && : >"$work/new"
for _ in $(seq "$runs"); do
  seconds_to_land "$old/quorvane" >>"$work/old"
  seconds_to_land "$new/quorvane" >>"$work/new"
done
printf '%-16s %10s %10s   (median of %d, seconds from Return until it lands)\n' jump old new "$runs"
printf '%-16s %10s %10s\n' "1 to $target" "$(median <"$work/old")" "$(median <"$work/new")"
echo "each run: $(tr '\n' ' ' <"$work/old")(old), $(tr '\n' ' ' <"$work/new")(new)"

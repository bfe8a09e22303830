#!/bin/bash
# Processor time of the running program per second of music, for two builds
# side by side: each plays under its own Xvfb with SDL's disk audio driver,
# which takes the sound at real-time pace, and the figure is the user + system
# time from /proc/PID/stat over a window of steady play (after start-up),
# divided by the seconds of sound the device took meanwhile.
# usage: benchmarks/play_cpu.sh OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [SECONDS] [START]
#   *_SRC_DIR: a build's src/ folder holding quorvane and quorvane-classic
#   START: the stored measure it plays from (default: none stored, measure 1);
#   deep in the song the digits ahead are part of the figure
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 OLD_SRC_DIR NEW_SRC_DIR DATA_DIR [SECONDS] [START]" >&2
  exit 2
fi
old=$(realpath -- "$1") new=$(realpath -- "$2") data=$(realpath -- "$3") seconds=${4:-60}
start=${5:-}
for build in "$old" "$new"; do
  for program in quorvane quorvane-classic; do
    [ -x "$build/$program" ] || { echo "not an executable: $build/$program" >&2; exit 2; }
  done
done
[ -d "$data" ] || { echo "not a directory: $data" >&2; exit 2; }
[[ $seconds =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number" >&2; exit 2; }
[[ -z $start || $start =~ ^[1-9][0-9]*$ ]] || { echo "START must be a measure above 0" >&2; exit 2; }
source "$(dirname "$0")/xvfb_session.sh"

readonly kBytesPerSecond=176400
# Start-up and its replay, not part of the figure (SETTLE_SECONDS sets it: deep
# in the song the first run of digits ahead comes with the first hand-off heard).
readonly kSettleSeconds=${SETTLE_SECONDS:-8}
ticks_per_second=$(getconf CLK_TCK)

# cpu_ticks PID: user + system clock ticks of the process and its threads.
cpu_ticks() {
  # Fields after the command name, which is in parentheses and may hold spaces.
  local rest
  rest=$(sed 's/^.*) //' "/proc/$1/stat")
  awk '{ print $12 + $13 }' <<<"$rest"
}

# measure BUILD PROGRAM: prints CPU ms per second of music.
measure() {
  local build=$1 program=$2 run="$work/run"
  rm -rf "$run" && mkdir -p "$run/data"
  cp -r "$data"/. "$run/data/"
  rm -f "$run/data/meas1.txt" "$run/data/meas2.txt"
  if [ -n "$start" ]; then
    echo "$start" >"$run/data/meas1.txt"
    echo $((start - 1)) >"$run/data/meas2.txt"
  fi
  (cd "$run/data" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$run/sound.raw" \
    "$build/$program" >"$run/stdout" 2>"$run/stderr") &
  program_pid=$!
  sleep "$kSettleSeconds"
  kill -0 "$program_pid" 2>/dev/null || { echo "$program ended: $(cat "$run/stderr")" >&2; exit 1; }
  local ticks0 bytes0 ticks1 bytes1
  ticks0=$(cpu_ticks "$program_pid")
  bytes0=$(stat -c %s "$run/sound.raw")
  sleep "$seconds"
  ticks1=$(cpu_ticks "$program_pid")
  bytes1=$(stat -c %s "$run/sound.raw")
  kill "$program_pid" && wait "$program_pid" 2>/dev/null || true
  program_pid=""
  awk -v t=$((ticks1 - ticks0)) -v b=$((bytes1 - bytes0)) -v hz="$ticks_per_second" \
    -v bps="$kBytesPerSecond" 'BEGIN { printf "%.1f", 1000 * t / hz / (b / bps) }'
}

start_display
printf '%-18s %14s %14s\n' "CPU ms per s" "old" "new"
for program in quorvane quorvane-classic; do
  before=$(measure "$old" "$program")
  after=$(measure "$new" "$program")
  printf '%-18s %14s %14s\n' "$program" "$before" "$after"
done
echo "($seconds s of play each from measure ${start:-1}, after $kSettleSeconds s of start-up; $(nproc) cores)"

#!/bin/bash
# Measures how the song sounds, through the program's own offline render of
# the data directory and of copies of it with parts silenced: stems, the
# tonal layers against the mix per measure, bass against kick, octave bands,
# the top end, ticks above the masking level, kick pitch against the keys,
# in-key share, drum-cell decay, DC, and the loudness of the whole mix in
# both editions, with how far the first edition sits under the current one.
#   measure_sound.sh BUILD_DIR [DATA_DIR] [TOOL]
# What the builder made (keys, kit cells) is read from the manifest it wrote
# beside the build's data directory, BUILD_DIR/data-manifest.json.
# Ten minutes of the mix from each start and an hour from measure 1 give the
# loudness; 75 measures from each start give the rest.
set -euo pipefail
build=${1:?usage: measure_sound.sh BUILD_DIR [DATA_DIR] [TOOL]}
data=$(realpath "${2:-$build/data}")
tool=${3:-$build/tools/quorvane-tool}
manifest=$(realpath "$build/data-manifest.json")
python=${PYTHON:-python3}  # with numpy
here=$(dirname "$(realpath "$0")")
starts=(1 1000 100000 5000000 16000000 2000000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$python" "$here/sound_figures.py" files "$data" "$manifest"
"$python" "$here/sound_figures.py" stems "$data" "$manifest" "$work"

for start in "${starts[@]}"; do
  mkdir "$work/$start"
  "$tool" render --data "$data" --start "$start" --measures 75 --out "$work/$start/mix.wav" \
    >/dev/null
  for stem in drums tonal primary secondary kick; do
    "$tool" render --data "$work/$stem" --start "$start" --measures 75 \
      --out "$work/$start/$stem.wav" >/dev/null
  done
  "$tool" trace --data "$data" --start "$start" --measures 75 >"$work/$start/trace.json"
done
"$python" "$here/sound_figures.py" song "$manifest" "$work" "${starts[@]}"

loudness() {
  ffmpeg -hide_banner -nostats -i "$1" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Summary/ {s = 1} s && / I:/ {i = $2} s && /Peak:/ {p = $2} END {printf "%6s LUFS, true peak %5s dBTP", i, p}'
}
stem_loudness() {
  local files=()
  for start in "${starts[@]}"; do files+=("$work/$start/$1.wav"); done
  sox "${files[@]}" "$work/joined.wav"
  loudness "$work/joined.wav"
}
for stem in mix drums tonal primary secondary kick; do
  printf 'stem %-9s %s\n' "$stem" "$(stem_loudness "$stem")"
done
rm -f "$work"/*/*.wav "$work/joined.wav"

declare -A hour_lufs
for edition in current classic; do
  "$tool" render --data "$data" --start 1 --measures 900 --edition "$edition" \
    --out "$work/hour.wav" >/dev/null
  hour=$(loudness "$work/hour.wav")
  hour_lufs[$edition]=$(awk '{print $1}' <<<"$hour")
  printf 'hour from 1, %-7s %s\n' "$edition" "$hour"
  rm "$work/hour.wav"
  for start in "${starts[@]}"; do
    "$tool" render --data "$data" --start "$start" --measures 150 --edition "$edition" \
      --out "$work/ten.wav" >/dev/null
    printf 'ten minutes from %-10s %-7s %s\n' "$start" "$edition" "$(loudness "$work/ten.wav")"
    rm "$work/ten.wav"
  done
done
awk -v c="${hour_lufs[current]}" -v f="${hour_lufs[classic]}" \
  'BEGIN {printf "first edition under the current one, first hour: %.1f LU\n", c - f}'

#!/bin/bash
# Measures the clean mode beside the exact one from the same starts: ticks at
# the song's edges above the mix's masking level, tonal under the mix, how
# far the clean mix differs from the exact one outside the limiter's work,
# loudness and true peak of an hour from measure 1 and of its six ten-minute
# windows, the limiter's gain reduction, the first edition's level, and the
# clipped samples after a Vorbis q5 and an Opus 128k round trip.
#   measure_clean.sh BUILD_DIR [DATA_DIR] [TOOL]
# STARTS (spaces between) replaces the starts of the short renders.
set -euo pipefail
build=${1:?usage: measure_clean.sh BUILD_DIR [DATA_DIR] [TOOL]}
data=$(realpath "${2:-$build/data}")
tool=${3:-$build/tools/quorvane-tool}
manifest=$(realpath "$build/data-manifest.json")
python=${PYTHON:-python3}  # with numpy
here=$(dirname "$(realpath "$0")")
read -r -a starts <<<"${STARTS:-1 1000 100000 5000000 16000000 2000000000}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
figures() { "$python" "$here/clean_figures.py" "$@"; }

"$python" "$here/sound_figures.py" stems "$data" "$manifest" "$work" >/dev/null
for start in "${starts[@]}"; do
  mkdir "$work/$start"
  for source in mix tonal; do
    dir=$data
    [ "$source" = tonal ] && dir=$work/tonal
    edges=()
    [ "$source" = mix ] && edges=(--edge-log "$work/$start/exact.edges")
    "$tool" render --data "$dir" --start "$start" --measures 75 "${edges[@]}" \
      --out "$work/$start/exact-$source.raw" >/dev/null
    log=()
    [ "$source" = mix ] && log=(--reduction-log "$work/$start/clean.gr" --edge-log "$work/$start/clean.edges")
    "$tool" render --data "$dir" --start "$start" --measures 75 --clean "${log[@]}" \
      --out "$work/$start/clean-$source.raw" >/dev/null
  done
done
figures ticks "$manifest" "$work" "${starts[@]}"
rm -rf "${starts[@]/#/$work/}"

loudness() {
  ffmpeg -hide_banner -nostats "${@:2}" -i "$1" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Summary/ {s = 1} s && / I:/ {i = $2} s && /Peak:/ {p = $2} END {printf "%6s LUFS, true peak %5s dBTP", i, p}'
}
raw=(-f s16le -ar 44100 -ac 2)
for mode in exact clean; do
  flags=()
  [ "$mode" = clean ] && flags=(--clean --reduction-log "$work/hour.gr")
  "$tool" render --data "$data" --start 1 --measures 900 "${flags[@]}" --out "$work/hour.raw" \
    >/dev/null
  printf 'hour from 1, current, %-5s %s\n' "$mode" "$(loudness "$work/hour.raw" "${raw[@]}")"
  figures split "$work/hour.raw" "$work/ten" 6
  for k in 0 1 2 3 4 5; do
    printf '  minutes %2d-%2d %s\n' $((10 * k)) $((10 * k + 10)) "$(loudness "$work/ten-$k.wav")"
  done
  rm -f "$work"/ten-*.wav
  [ "$mode" = clean ] && figures reduction "$work/hour.gr"
  ffmpeg -y -hide_banner -loglevel error "${raw[@]}" -i "$work/hour.raw" -t 600 \
    -c:a libvorbis -q:a 5 "$work/lossy.ogg"
  ffmpeg -y -hide_banner -loglevel error "${raw[@]}" -i "$work/hour.raw" -t 600 \
    -c:a libopus -b:a 128k "$work/lossy.opus"
  for lossy in ogg opus; do
    ffmpeg -y -hide_banner -loglevel error -i "$work/lossy.$lossy" -f f32le "$work/decoded.f32"
    printf '  first 10 minutes through %-4s: %s\n' "$lossy" "$(figures clipped "$work/decoded.f32")"
  done
  rm -f "$work"/lossy.* "$work/decoded.f32"
  rm "$work/hour.raw"
done
for mode in exact clean; do
  flags=()
  [ "$mode" = clean ] && flags=(--clean)
  "$tool" render --data "$data" --start 1 --measures 900 --edition classic "${flags[@]}" \
    --out "$work/hour.raw" >/dev/null
  printf 'hour from 1, classic, %-5s %s\n' "$mode" "$(loudness "$work/hour.raw" "${raw[@]}")"
  rm "$work/hour.raw"
done

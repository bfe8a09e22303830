#!/bin/bash
# Measures the balance of the data directory through the program's own
# offline render: loudness of the whole mix, of the drums alone and of the
# samples alone, and the reverb wrap-arounds and clipped samples per measure.
#   measure_levels.sh BUILD_DIR [START] [MEASURES]
# measure_sound.sh, beside it, measures the balance, spectrum, ticks, tuning
# and loudness of the song from several starts.
set -euo pipefail
build=${1:?usage: measure_levels.sh BUILD_DIR [START] [MEASURES]}
start=${2:-1}
measures=${3:-300}
tool="$build/tools/quorvane-tool"
data=$(realpath "$build/data")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same directory with one side silenced.
mkdir "$work/drums" "$work/samples"
for f in "$data"/*; do
  name=$(basename "$f")
  case "$name" in
    sample*.wav)
      sox "$f" "$work/drums/$name" vol 0
      ln -s "$f" "$work/samples/$name" ;;
    drum_sample.wav)
      sox "$f" "$work/samples/$name" vol 0
      ln -s "$f" "$work/drums/$name" ;;
    *)
      ln -s "$f" "$work/drums/$name"
      ln -s "$f" "$work/samples/$name" ;;
  esac
done

loudness() {
  ffmpeg -hide_banner -nostats -i "$1" -af ebur128=peak=true -f null - 2>&1 |
    awk '/Summary/ {s = 1} s && / I:/ {i = $2} s && /Peak:/ {p = $2} END {printf "%s LUFS, true peak %s dBFS", i, p}'
}

for variant in whole:"$data" drums:"$work/drums" samples:"$work/samples"; do
  name=${variant%%:*}
  dir=${variant#*:}
  "$tool" render --data "$dir" --start "$start" --measures "$measures" --out "$work/$name.wav" \
    >/dev/null
  printf '%-8s %s\n' "$name" "$(loudness "$work/$name.wav")"
done

"$tool" trace --data "$data" --start "$start" --measures "$measures" |
  awk -F'[:,]' '{for (i = 1; i < NF; i++) {if ($i ~ /"wraps"/) w += $(i + 1); if ($i ~ /"clips"/) {c += $(i + 1); if ($(i + 1) + 0 > 0) m++}}}
       END {printf "trace    %d wrapped words, %d clipped samples in %d of %d measures\n", w, c, m, NR}'

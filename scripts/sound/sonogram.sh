#!/bin/bash
# Draws a sonogram of the first minutes of the song as the program plays
# it, from the offline render of quorvane-tool and the data directory.
#   sonogram.sh BUILD_DIR OUT.png [MINUTES]
set -euo pipefail
build=${1:?usage: sonogram.sh BUILD_DIR OUT.png [MINUTES]}
out=${2:?usage: sonogram.sh BUILD_DIR OUT.png [MINUTES]}
minutes=${3:-6}
measures=$((minutes * 15))  # a measure is four seconds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/quorvane-tool" render --data "$build/data" --start 1 --measures "$measures" \
  --out "$work/song.wav" >/dev/null
# Up to 8 kHz, where the chords, the lines and the drums' bodies are.
sox "$work/song.wav" -n remix 1,2 rate 16k \
  spectrogram -x 1200 -y 385 -z 85 -t "quorvane: the first $minutes minutes" -c "" -o "$out"

# Hostile WAV files, as every section sample and as the drum kit, through
# render: each is played as it stands or refused by name, never a crash.
# Under the sanitizer build this is the out-of-bounds check of the code that
# mixes the samples, as well as of the loader.
source "$(dirname "$0")/lib.sh"

# fmt TAG CHANNELS RATE BITS [ALIGN]: a format chunk.
fmt() {
  local align=${5:-$(($2 * $4 / 8))}
  printf 'fmt '; le32 16; le16 "$1"; le16 "$2"; le32 "$3"; le32 $(($3 * align)); le16 "$align"; le16 "$4"
}
# chunk ID CLAIMED BYTES: a chunk that claims CLAIMED bytes and holds BYTES of them.
chunk() { printf '%s' "$1"; le32 "$2"; head -c "$3" /dev/zero | tr '\0' '\a'; }
# riff [CLAIMED]: the file header before the chunks on standard input.
riff() {
  local body
  body=$(mktemp "$E2E_DIR/body.XXXXXX")
  cat >"$body"
  printf 'RIFF'; le32 "${1:-$(($(file_size "$body") + 4))}"; printf 'WAVE'; cat "$body"
  rm "$body"
}
good_fmt() { fmt 1 2 44100 16; }

declare -A cases=(
  [empty]=":"
  [riff_only]="printf RIFF"
  [header_only]="printf '' | riff"
  [no_data]="good_fmt | riff"
  [data_0]="{ good_fmt; chunk data 0 0; } | riff"
  [data_1]="{ good_fmt; chunk data 1 1; } | riff"
  [data_2]="{ good_fmt; chunk data 2 2; } | riff"
  [data_4]="{ good_fmt; chunk data 4 4; } | riff"
  [data_claims_4g]="{ good_fmt; chunk data 4294967295 100; } | riff"
  [riff_claims_4g]="{ good_fmt; chunk data 400 400; } | riff 4294967295"
  [fmt_claims_huge]="{ printf 'fmt '; le32 4294967200; le16 1; le16 2; } | riff"
  [fmt_short]="{ printf 'fmt '; le32 6; le16 1; le16 2; le16 0; } | riff"
  [mono_8bit]="{ fmt 1 1 44100 8; chunk data 1000 1000; } | riff"
  [rate_96k]="{ fmt 1 2 96000 16; chunk data 4000 4000; } | riff"
  [rate_0]="{ fmt 1 2 0 16; chunk data 4000 4000; } | riff"
  [channels_0]="{ fmt 1 0 44100 16 4; chunk data 4000 4000; } | riff"
  [channels_6]="{ fmt 1 6 44100 16; chunk data 4800 4800; } | riff"
  [bits_0]="{ fmt 1 2 44100 0 4; chunk data 4000 4000; } | riff"
  [bits_24]="{ fmt 1 2 44100 24; chunk data 6000 6000; } | riff"
  [align_0]="{ fmt 1 2 44100 16 0; chunk data 4000 4000; } | riff"
  [float_32]="{ fmt 3 2 44100 32; chunk data 8000 8000; } | riff"
  [adpcm_junk]="{ fmt 2 2 44100 4; chunk data 3000 3000; } | riff"
  [extensible_cut]="{ fmt 65534 2 44100 16; chunk data 400 400; } | riff"
  [data_before_fmt]="{ chunk data 400 400; good_fmt; } | riff"
  [odd_chunk_first]="{ chunk LIST 3 3; printf '\\0'; good_fmt; chunk data 400 400; } | riff"
  [junk_claims_huge]="{ good_fmt; chunk data 4 4; chunk junk 4294967000 10; } | riff"
  [text]="echo 'not a wave'"
  [machine_code]="head -c 65536 \"\$QV_TOOL\""
)

prepare_data
data="$E2E_DIR/data"
mkdir "$E2E_DIR/good"
cp "$data"/*.wav "$E2E_DIR/good/"
for name in "${!cases[@]}"; do
  eval "${cases[$name]}" >"$E2E_DIR/$name.wav" || fail "cannot make the case $name"
  for role in samples kit; do
    cp "$E2E_DIR/good/"*.wav "$data/"
    if [ $role = samples ]; then
      for sample in "$data"/sample*.wav; do cp "$E2E_DIR/$name.wav" "$sample"; done
      allowed="0 3"
    else
      cp "$E2E_DIR/$name.wav" "$data/drum_sample.wav"
      allowed="0 1"
    fi
    status=0
    "$QV_TOOL" render --data "$data" --start 300 --measures 2 --out "$E2E_DIR/out.raw" \
      >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/err.txt" || status=$?
    [[ " $allowed " == *" $status "* ]] ||
      fail "$name as the $role: status $status: $(head -c 2000 "$E2E_DIR/err.txt")"
    [ ! -s "$E2E_DIR/stdout.txt" ] || fail "$name as the $role: render printed on standard output"
    if [ "$status" != 0 ]; then
      grep -q "$data/" "$E2E_DIR/err.txt" || fail "$name as the $role: refused without naming it: $(cat "$E2E_DIR/err.txt")"
    fi
  done
done
echo "PASS"

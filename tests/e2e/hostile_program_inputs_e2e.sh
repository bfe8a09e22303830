# Hostile files in the data directory, a table of cases through both
# programs: broken or huge pictures and fonts, hostile samples and kits, and
# position files that cannot hold a position. Each program either plays (and
# Escape ends it with 0) or ends by itself with the status its manual gives,
# with every error box dismissed as a user would; none crashes or hangs.
# Under the sanitizer build every case is an AddressSanitizer run too.
source "$(dirname "$0")/lib.sh"

# bmp WIDTH HEIGHT BITS PIXEL_BYTES: a BMP header claiming the size, and so many bytes after it.
bmp() {
  printf BM; le32 $((54 + $4)); le32 0; le32 54
  le32 40; le32 "$1"; le32 "$2"; le16 1; le16 "$3"; le32 0; le32 0; le32 2835; le32 2835; le32 0; le32 0
  head -c "$4" /dev/zero
}
# wav DATA_BYTES: 44100 Hz 16-bit stereo with that much sound.
wav() {
  printf RIFF; le32 $((36 + $1)); printf 'WAVEfmt '; le32 16; le16 1; le16 2; le32 44100; le32 176400
  le16 4; le16 16; printf data; le32 "$1"; head -c "$1" /dev/zero | tr '\0' '\a'
}

real="$QV_DATA"
# name|file in the data directory|how it is made|statuses the program may end with by itself
cases=(
  "picture empty|graph.bmp|:|"
  "picture text|graph.bmp|echo 'not a picture'|"
  "picture cut short|graph.bmp|head -c 100 '$real/graph.bmp'|"
  "picture claiming 100000 x 100000|graph.bmp|bmp 100000 100000 24 1000|"
  "picture of width 0|graph.bmp|bmp 0 -5 24 100|"
  "picture of 1 bit|graph.bmp|bmp 400 618 1 100|"
  "font empty|vera.ttf|:|1"
  "font text|vera.ttf|echo 'not a font'|1"
  "font cut short|vera.ttf|head -c 2000 '$real/vera.ttf'|1"
  "font that is a picture|vera.ttf|cat '$real/graph.bmp'|1"
  "sample empty|sample5.wav|:|"
  "sample of half a frame|sample5.wav|wav 2|"
  "sample of one frame|sample5.wav|wav 4|"
  "kit empty|drum_sample.wav|:|255"
  "kit of one frame|drum_sample.wav|wav 4|255"
  "kit of no sound|drum_sample.wav|wav 0|255"
  "position file linked to /dev/zero|meas1.txt|ln -s /dev/zero|"
  "position file of 50 MB|meas1.txt|head -c 50000000 /dev/zero | tr '\\\\0' ' '|"
)

# run_case PROGRAM NAME ALLOWED: the program in the prepared data directory.
run_case() {
  local program=$1 name=$2 allowed=$3 box window
  rm -f "$E2E_DIR/sound.raw"
  start_program "$program"
  for _ in $(seq 900); do
    still_running || break
    box=$(xdotool search --name "^(Error opening (pri|sec) file: .*|Couldn't open audio file)\$" 2>/dev/null | head -n 1 || true)
    [ -z "$box" ] || press "$box" Return 2>/dev/null || true
    sound_played 2>/dev/null && break
    sleep 0.1
  done
  if still_running; then
    sound_played || fail "$program, $name: neither music nor an end in 90 s: $(cat "$E2E_DIR/stderr.txt")"
    window=$(wait_for_window "Q U O R V A N E" 30)
    press "$window" Escape
    wait_for_exit 30
    [ "$EXIT_STATUS" = 0 ] || fail "$program, $name: Escape ended it with $EXIT_STATUS: $(cat "$E2E_DIR/stderr.txt")"
  else
    wait_for_exit 5
    [[ " $allowed " == *" $EXIT_STATUS "* ]] ||
      fail "$program, $name: ended by itself with $EXIT_STATUS: $(cat "$E2E_DIR/stderr.txt") $(cat "$E2E_DIR/stdout.txt")"
  fi
}

start_display
for program in quorvane quorvane-classic; do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name file make allowed <<<"$entry"
    prepare_data
    rm -f "$E2E_DIR/data/$file"
    if [[ $make == "ln -s "* ]]; then
      ${make} "$E2E_DIR/data/$file"
    else
      eval "$make" >"$E2E_DIR/data/$file" || fail "cannot make the case $name"
    fi
    run_case "$program" "$name" "$allowed"
  done

  # A position file that another program keeps growing, up to 200 MB.
  prepare_data
  : >"$E2E_DIR/data/meas1.txt"
  (for ((i = 0; i < 50000; i++)); do printf '%4096s' '' || exit 0; done >>"$E2E_DIR/data/meas1.txt") &
  grower=$!
  run_case "$program" "a growing position file" ""
  kill_own TERM "$grower"  # it may have reached its end
  wait "$grower" 2>/dev/null || true
done
echo "PASS"

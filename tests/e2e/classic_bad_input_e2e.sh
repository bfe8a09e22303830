# quorvane-classic with bad input: without "vera.ttf" it names the file and
# ends with status 1; without "graph.bmp", and with a directory and a FIFO in
# place of the position files, it plays with the picture area white; a sample
# missing at its section start holds that measure behind its box; storms of
# keys during that wait and after it leave it running and going where it is
# sent.
source "$(dirname "$0")/lib.sh"

RANDOM=1618
start_desktop 500x620
prepare_data
mv "$E2E_DIR/data/vera.ttf" "$E2E_DIR/vera.ttf"
start_program quorvane-classic
wait_for_exit 30
[ "$EXIT_STATUS" = 1 ] || fail "without the font: status $EXIT_STATUS, expected 1"
grep -q "vera.ttf" "$E2E_DIR/stderr.txt" || fail "no word about vera.ttf: $(cat "$E2E_DIR/stderr.txt")"

prepare_data
rm "$E2E_DIR/vera.ttf" "$E2E_DIR/data/graph.bmp"
mkdir "$E2E_DIR/data/meas1.txt"
mkfifo "$E2E_DIR/data/meas2.txt"
start_program quorvane-classic
window=$(wait_for_window "Q U O R V A N E" 60)
poll_until 60 "music without the picture and the position files" sound_played
screenshot "$window" "$E2E_DIR/shot.png"
# The picture would start at (25, 218); the large sample numbers reach down
# to about 265 and the jump prompt's line starts at 410.
off_white=$(convert "$E2E_DIR/shot.png" -crop 440x135+25+272 +repage -colorspace Gray \
  -threshold 97% -negate -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$off_white" = 0 ] || fail "$off_white pixels of the picture area are not white"
[ "$(dark_pixels "$E2E_DIR/shot.png" 150x14+10+186)" -gt 20 ] || fail "no measure line on the panel"
press "$window" Escape
wait_for_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
[ -d "$E2E_DIR/data/meas1.txt" ] && [ -p "$E2E_DIR/data/meas2.txt" ] || fail "the directory or FIFO was replaced"

# keys N: N keys from b, n, r, space and j with a short text, as queued
# during a wait (see type_jump in lib.sh).
keys() {
  local texts=("" "abc" "-5" "40")
  for _ in $(seq "$1"); do
    case $((RANDOM % 5)) in
      0) press "$window" b ;;
      1) press "$window" n ;;
      2) press "$window" r ;;
      3) press "$window" space ;;
      4) type_jump "$window" "${texts[RANDOM % ${#texts[@]}]}" ;;
    esac
  done
  still_running || fail "the program ended during the keys: $(cat "$E2E_DIR/stderr.txt")"
}

# Section 2's primary vanishes after start-up; it is loaded at measure 64.
prepare_data
store_position 60 59
start_program quorvane-classic
window=$(wait_for_window "Q U O R V A N E" 60)
wait_for_position 60 120
mv "$E2E_DIR/data/sample14.wav" "$E2E_DIR/sample14.wav"
box=$(wait_for_window "Error opening pri file: sample14.wav" 120)
wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
[ "$(stored_position)" = 64 ] || fail "measure 64 did not wait for the box: at $(stored_position)"
keys 10
mv "$E2E_DIR/sample14.wav" "$E2E_DIR/data/sample14.wav"
press "$box" Return
poll_until 30 "the box to close" no_window_named "Error opening pri file: sample14.wav"
keys 30
sleep 1  # the hand rests after the keys
press "$window" Return  # ends a prompt that a storm may have left open
jump_after_storm "$window" 5000
press "$window" Escape
wait_for_exit 60
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

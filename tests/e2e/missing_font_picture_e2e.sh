# Without "vera.ttf" quorvane names the file it misses and ends with status 1;
# without "graph.bmp" the picture area stays white and the rest works as usual.
source "$(dirname "$0")/lib.sh"

# screen_drawn: a shot of the window in shot.png shows the about text and
# the clock at (480, 10): dark text on white, not a window still black.
screen_drawn() {
  screenshot "$window" "$E2E_DIR/shot.png"
  local text clock
  text=$(dark_pixels "$E2E_DIR/shot.png" 450x440+10+46)
  clock=$(dark_pixels "$E2E_DIR/shot.png" 360x50+480+10)
  POLL_SEEN="$text dark pixels in the about text, $clock in the clock"
  [ "$text" -gt 2000 ] && [ "$text" -lt 50000 ] && [ "$clock" -gt 100 ] && [ "$clock" -lt 9000 ]
}

start_display
prepare_data
mv "$E2E_DIR/data/vera.ttf" "$E2E_DIR/vera.ttf"
start_program quorvane
wait_for_exit 30
[ "$EXIT_STATUS" = 1 ] || fail "without the font: status $EXIT_STATUS, expected 1"
grep -q "vera.ttf" "$E2E_DIR/stderr.txt" || fail "no word about vera.ttf: $(cat "$E2E_DIR/stderr.txt")"
[ "$(file_size "$E2E_DIR/sound.raw")" = 0 ] || fail "without the font the device played"

mv "$E2E_DIR/vera.ttf" "$E2E_DIR/data/vera.ttf"
rm "$E2E_DIR/data/graph.bmp"
start_program quorvane
window=$(wait_for_window "Q U O R V A N E" 60)
wait_for_sound_bytes 1 60
POLL_EVERY=0.2 poll_until 20 "the about text and the clock" screen_drawn
# The picture would start at (480, 118); the longest about rows reach a few
# pixels into it, and the prompt line at the bottom is not drawn.
off_white=$(convert "$E2E_DIR/shot.png" -crop 340x380+500+118 +repage -colorspace Gray \
  -threshold 97% -negate -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$off_white" = 0 ] || fail "$off_white pixels of the picture area are not white"
before=$(stored_position)
wait_for_sound_bytes $(($(file_size "$E2E_DIR/sound.raw") + 2 * QV_MEASURE_BYTES)) 60
[ "$(stored_position)" -gt "$before" ] || fail "the song does not go on"
press "$window" Escape
wait_for_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

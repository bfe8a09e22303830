# Started from a stored position, quorvane plays exactly the bytes that
# `quorvane-tool render` makes for the same start, and the position files it
# leaves behind go on from where it stopped. In the clean mode
# (QUORVANE_CLEAN=1) it plays what `render --clean` makes.
source "$(dirname "$0")/lib.sh"

readonly MEASURES=7

start_display
prepare_data
store_position 100 101
"$QV_TOOL" render --data "$E2E_DIR/data" --start 101 --measures $MEASURES --out "$E2E_DIR/render.raw" \
  || fail "render failed"
[ "$(cat "$E2E_DIR/data/meas1.txt") $(cat "$E2E_DIR/data/meas2.txt")" = "100 101" ] \
  || fail "render touched the position files"

start_program quorvane
window=$(wait_for_window "Q U O R V A N E")

# Leading silence while the device waits for the replay, then the music.
wait_for_render "$E2E_DIR/render.raw" 120

press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"

even=$(cat "$E2E_DIR/data/meas1.txt")
odd=$(cat "$E2E_DIR/data/meas2.txt")
[ $((even % 2)) = 0 ] && [ $((odd % 2)) = 1 ] || fail "position files hold $even and $odd"
last=$(stored_position)
[ "$last" -ge $((101 + MEASURES)) ] || fail "stored position $last is behind what was played"
[ $((even > odd ? even - odd : odd - even)) = 1 ] || fail "the two files are not consecutive: $even $odd"

store_position 100 101
"$QV_TOOL" render --data "$E2E_DIR/data" --start 101 --measures $MEASURES --clean \
  --out "$E2E_DIR/clean.raw" || fail "render --clean failed"
cmp -s "$E2E_DIR/render.raw" "$E2E_DIR/clean.raw" && fail "the clean render is the exact one"
rm -f "$E2E_DIR/sound.raw"
QUORVANE_CLEAN=1 start_program quorvane
window=$(wait_for_window "Q U O R V A N E")
wait_for_render "$E2E_DIR/clean.raw" 120
press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended the clean run with status $EXIT_STATUS"
echo "PASS"

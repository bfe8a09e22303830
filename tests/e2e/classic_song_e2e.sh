# quorvane-classic, on a screen the size of its full-screen mode, plays
# exactly what `quorvane-tool render --edition classic` makes for the same
# stored position, and shows its panel, clock, about rows and picture at
# their pixels.
source "$(dirname "$0")/lib.sh"

readonly MEASURES=6

# On a screen of the mode's own size the window manager gives the full-screen
# window the whole screen, pixel for pixel.
start_desktop 500x620
prepare_data
store_position 100 101
start_program quorvane-classic
window=$(wait_for_window "Q U O R V A N E")

"$QV_TOOL" render --edition classic --data "$E2E_DIR/data" --start 101 --measures $MEASURES \
  --out "$E2E_DIR/render.raw" || fail "render failed"

# Leading silence while the device waits for the replay, then the music.
wait_for_render "$E2E_DIR/render.raw" 120

visible_part "$window" "$E2E_DIR/screen.png"
[ "$(convert "$E2E_DIR/screen.png" -format '%wx%h' info:)" = "500x620" ] || fail "screen is not 500x620"

classic_texts_hold "$E2E_DIR/screen.png"
classic_picture_holds "$E2E_DIR/screen.png"

press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

# quorvane-classic, on a screen the size of its full-screen mode, plays
# exactly what `quorvane-tool render --edition classic` makes for the same
# stored position, and shows its panel, clock, about rows and picture at
# their pixels.
source "$(dirname "$0")/lib.sh"

readonly MEASURES=6

# A larger screen gets the mode scaled up to fill it; a screen of the mode's
# own size shows it pixel for pixel.
start_display 500x620
prepare_data
store_position 100 101
start_program quorvane-classic
window=$(wait_for_window "Q U O R V A N E")

"$QV_TOOL" render --edition classic --data "$E2E_DIR/data" --start 101 --measures $MEASURES \
  --out "$E2E_DIR/render.raw" || fail "render failed"

# Leading silence while the device waits for the replay, then the music.
wait_for_render "$E2E_DIR/render.raw" 120

screenshot "$window" "$E2E_DIR/screen.png"
[ "$(convert "$E2E_DIR/screen.png" -format '%wx%h' info:)" = "500x620" ] || fail "screen is not 500x620"

# expect_ink WHAT WxH+X+Y: dark pixels in the region just inside a text's top-left corner.
expect_ink() {
  [ "$(dark_pixels "$E2E_DIR/screen.png" "$2")" -gt 20 ] || fail "nothing drawn for $1 at $2"
}
expect_ink "the secondary file line" 150x14+10+122
expect_ink "the start values line" 150x14+10+138
expect_ink "the pi digits line" 150x14+10+154
expect_ink "the measure line" 150x14+10+186
expect_ink "the primary sample number" 80x50+352+60
expect_ink "the secondary sample number" 50x45+372+172
expect_ink "the clock" 90x14+10+170
expect_ink "the title" 80x14+10+10
expect_ink "the last about row" 300x14+10+74
# The fixed 16-pixel pitch leaves line 6 and line 12 empty.
for empty in 300x14+10+107 300x14+10+203; do
  [ "$(dark_pixels "$E2E_DIR/screen.png" "$empty")" = 0 ] || fail "something drawn at $empty"
done

# The picture's top-left part at (25, 218).
for point in "0 0" "57 33" "200 200" "340 390"; do
  set -- $point
  IFS=, read -r pr pg pb <<<"$(pixel "$QV_DATA/graph.bmp" "$1" "$2")"
  IFS=, read -r sr sg sb <<<"$(pixel "$E2E_DIR/screen.png" $((25 + $1)) $((218 + $2)))"
  for d in $((pr - sr)) $((pg - sg)) $((pb - sb)); do
    [ "${d#-}" -le 8 ] || fail "picture pixel $1,$2 is $sr,$sg,$sb, expected $pr,$pg,$pb"
  done
done

press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

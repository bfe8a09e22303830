# Where its full-screen mode cannot be set up, quorvane-classic says so and
# ends with status 1. Under a window manager it fills the screen: pixel for
# pixel on a screen of the mode's 500x620, and on common larger screens scaled
# up as far as the height allows, centred between black margins, with its
# texts and picture as they are at the mode's own size.
source "$(dirname "$0")/lib.sh"

prepare_data
export SDL_VIDEODRIVER=no-such-driver
start_program quorvane-classic
wait_for_exit 20
unset SDL_VIDEODRIVER
[ "$EXIT_STATUS" = 1 ] || fail "status $EXIT_STATUS without a screen mode"
grep -q "full-screen mode" "$E2E_DIR/stderr.txt" || fail "no word about the mode: $(cat "$E2E_DIR/stderr.txt")"

# The rows of the about text, and a part of the picture clear of the sample
# numbers: neither changes while the song plays.
readonly ABOUT_ROWS=340x88+0+0 PICTURE_PART=320x390+25+225

# difference FILE REFERENCE REGION: the root mean square difference (0 to 1)
# of the region in the two pictures.
difference() {
  convert "$1" -crop "$3" +repage "$E2E_DIR/region.png"
  convert "$2" -crop "$3" +repage "$E2E_DIR/reference-region.png"
  local measured
  measured=$(compare -metric RMSE "$E2E_DIR/region.png" "$E2E_DIR/reference-region.png" null: 2>&1 || true)
  echo "$measured" | sed -n 's/.*(\(.*\))$/\1/p'
}

# panel_drawn: the screen, cut to where the 500x620 picture belongs (width,
# height, x and y) and brought back to 500x620 in drawn.png, shows the panel's
# measure line and the clock. The clock is drawn after the song's panel has
# been shown, so a first screen may hold the panel alone.
panel_drawn() {
  local ink clock_ink
  screen_shot "$E2E_DIR/screen.png"
  convert "$E2E_DIR/screen.png" -crop "${width}x${height}+${x}+${y}" +repage \
    -resize '500x620!' "$E2E_DIR/drawn.png"
  ink=$(dark_pixels "$E2E_DIR/drawn.png" 150x14+10+186)
  clock_ink=$(dark_pixels "$E2E_DIR/drawn.png" 90x14+10+170)
  POLL_SEEN="$ink dark pixels on the measure line, $clock_ink on the clock"
  [ "$ink" -gt 20 ] && [ "$ink" -lt 1000 ] && [ "$clock_ink" -gt 20 ]
}

# The mode's own size first: what it shows is the reference for the others.
for size in 500x620 "${COMMON_SCREEN_SIZES[@]}"; do
  echo "on a $size screen"
  start_desktop "$size"
  prepare_data
  start_program quorvane-classic
  window=$(wait_for_window "Q U O R V A N E")

  # Where the 500x620 picture belongs: as large as the screen's height allows,
  # in the middle.
  read -r width height x y < <(awk -v size="$size" 'BEGIN {
    split(size, screen, "x"); scale = screen[2] / 620
    if (screen[1] / 500 < scale) scale = screen[1] / 500
    w = int(500 * scale); h = int(620 * scale)
    print w, h, int((screen[1] - w) / 2), int((screen[2] - h) / 2) }')

  # The picture there, brought back to 500x620, once the panel shows the song
  # (text on white, not a black screen).
  POLL_EVERY=0.2 poll_until 20 "the panel's measure line and clock on $size" panel_drawn

  sound_bytes=$(file_size "$E2E_DIR/sound.raw")

  # Nothing but black around the picture, within a pixel of where it belongs.
  drawn_box=$(convert "$E2E_DIR/screen.png" -bordercolor black -border 1 -fuzz 10% -format '%@' info:)
  IFS='x+' read -r box_width box_height box_x box_y <<<"$drawn_box"
  for pair in "$box_width $width" "$box_height $height" "$((box_x - 1)) $x" "$((box_y - 1)) $y"; do
    set -- $pair
    [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ] ||
      fail "on $size the picture covers ${drawn_box%%+*}$(printf '%+d%+d' $((box_x - 1)) $((box_y - 1))), expected ${width}x${height}+${x}+${y}"
  done

  classic_texts_hold "$E2E_DIR/drawn.png"
  if [ "$size" = 500x620 ]; then
    classic_picture_holds "$E2E_DIR/drawn.png"
    cp "$E2E_DIR/drawn.png" "$E2E_DIR/reference.png"
  else
    # Brought back from the scaled screen the about text differs by about 0.04
    # and the picture by 0.02; shifted by two or three screen pixels, by 0.15
    # and 0.05 or more.
    about=$(difference "$E2E_DIR/drawn.png" "$E2E_DIR/reference.png" $ABOUT_ROWS)
    awk -v d="$about" 'BEGIN { exit !(d < 0.08) }' || fail "on $size the about text differs by $about"
    picture=$(difference "$E2E_DIR/drawn.png" "$E2E_DIR/reference.png" $PICTURE_PART)
    awk -v d="$picture" 'BEGIN { exit !(d < 0.035) }' || fail "on $size the picture differs by $picture"
  fi

  [ "$(file_size "$E2E_DIR/sound.raw")" -gt "$sound_bytes" ] || fail "no sound on $size"
  press "$window" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS on $size"
  stop_display
done
echo "PASS"

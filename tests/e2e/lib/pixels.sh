# Screen shots and what they show: pixels, ink in a region, and the first
# edition's screen. Sourced by lib.sh.

# screenshot WINDOW FILE: the window as the X server holds it.
screenshot() { import -window "$1" "$2"; }

# screen_shot FILE: the whole screen as a person sees it.
screen_shot() { import -window root "$1"; }

# visible_part WINDOW FILE: the window's place cut out of a shot of the whole
# screen, title bar aside; a window that reaches past the screen's edge gives
# a smaller picture than the window.
visible_part() {
  local x y width height
  read -r x y width height < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
  screen_shot "$E2E_DIR/whole-screen.png"
  convert "$E2E_DIR/whole-screen.png" -crop "$(printf '%dx%d%+d%+d' "$width" "$height" "$x" "$y")" \
    +repage "$2"
}

# pixel FILE X Y: prints "r,g,b" of one pixel (0..255 each).
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# dark_pixels FILE WxH+X+Y: how many pixels of the region are not near white.
dark_pixels() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 80% -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

# state_ink PROGRAM WINDOW: the dark pixels of PROGRAM's state line ("Paused",
# the sleep timer's time left). The first edition's window is read from the
# screen, as a person sees it.
state_ink() {
  if [ "$1" = quorvane-classic ]; then
    visible_part "$2" "$E2E_DIR/state.png"
    dark_pixels "$E2E_DIR/state.png" 200x16+10+202
  else
    screenshot "$2" "$E2E_DIR/state.png"
    dark_pixels "$E2E_DIR/state.png" 200x16+499+90
  fi
}

# state_shown PROGRAM WINDOW: the state line shows something.
state_shown() {
  local ink
  ink=$(state_ink "$1" "$2")
  POLL_SEEN="$ink dark pixels on the state line"
  [ "$ink" -gt 20 ]
}

# state_blank PROGRAM WINDOW: the state line is blank.
state_blank() {
  local ink
  ink=$(state_ink "$1" "$2")
  POLL_SEEN="$ink dark pixels on the state line"
  [ "$ink" = 0 ]
}

# about_shown WINDOW FILE: the window's visible part, shot into FILE, shows
# quorvane's about text: dark text on white, not a black window.
about_shown() {
  local ink
  visible_part "$1" "$2"
  ink=$(dark_pixels "$2" 450x440+10+46)
  POLL_SEEN="$ink dark pixels in the about text"
  [ "$ink" -gt 2000 ] && [ "$ink" -lt 50000 ]
}

# prompt_shown WINDOW FILE: the window's visible part, shot into FILE, shows
# quorvane's jump prompt on its bottom line.
prompt_shown() {
  local ink
  visible_part "$1" "$2"
  ink=$(dark_pixels "$2" 240x18+0+500)
  POLL_SEEN="$ink dark pixels on the prompt's line"
  [ "$ink" -gt 200 ]
}

# classic_texts_hold FILE: quorvane-classic's 500x620 screen in FILE shows
# its panel, clock and about rows on their lines.
classic_texts_hold() {
  local shot=$1 region
  # Dark pixels in the region just inside each text's top-left corner.
  for region in \
    "the secondary file line:150x14+10+122" \
    "the start values line:150x14+10+138" \
    "the pi digits line:150x14+10+154" \
    "the measure line:150x14+10+186" \
    "the primary sample number:80x50+352+60" \
    "the secondary sample number:50x45+372+172" \
    "the clock:90x14+10+170" \
    "the title:80x14+10+10" \
    "the last about row:300x14+10+74"; do
    [ "$(dark_pixels "$shot" "${region#*:}")" -gt 20 ] || fail "nothing drawn for ${region%:*} at ${region#*:}"
  done
  # The fixed 16-pixel pitch leaves line 6 and line 12 empty.
  for region in 300x14+10+107 300x14+10+203; do
    [ "$(dark_pixels "$shot" "$region")" = 0 ] || fail "something drawn at $region"
  done
}

# classic_picture_holds FILE: the picture's top-left part shows at (25, 218)
# of quorvane-classic's 500x620 screen in FILE.
classic_picture_holds() {
  local shot=$1 point
  for point in "0 0" "57 33" "200 200" "340 390"; do
    set -- $point
    IFS=, read -r pr pg pb <<<"$(pixel "$QV_DATA/graph.bmp" "$1" "$2")"
    IFS=, read -r sr sg sb <<<"$(pixel "$shot" $((25 + $1)) $((218 + $2)))"
    for d in $((pr - sr)) $((pg - sg)) $((pb - sb)); do
      [ "${d#-}" -le 8 ] || fail "picture pixel $1,$2 is $sr,$sg,$sb, expected $pr,$pg,$pb"
    done
  done
}

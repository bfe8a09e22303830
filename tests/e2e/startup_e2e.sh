# quorvane starts headless and, on each common screen size under a window
# manager, shows its whole window with the about screen, the picture and a
# ticking clock, streams sound at the device rate, and ends with Escape.
source "$(dirname "$0")/lib.sh"

# clock_drawn: a new shot of the window in first.png shows the clock at
# (480, 10), which the main loop draws after the about screen: dark figures
# on white, not a window still black.
clock_drawn() {
  local ink
  visible_part "$window" "$E2E_DIR/first.png"
  ink=$(dark_pixels "$E2E_DIR/first.png" 360x50+480+10)
  POLL_SEEN="$ink dark pixels in the clock"
  [ "$ink" -gt 100 ] && [ "$ink" -lt 9000 ]
}

# clock_changed: the clock in a new shot of the window differs from clock1.png.
clock_changed() {
  local changed
  visible_part "$window" "$E2E_DIR/second.png"
  convert "$E2E_DIR/second.png" -crop 360x50+480+10 +repage "$E2E_DIR/clock2.png"
  changed=$(compare -metric AE "$E2E_DIR/clock1.png" "$E2E_DIR/clock2.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 0 ]
}

for size in "${COMMON_SCREEN_SIZES[@]}"; do
  start_desktop "$size"
  prepare_data
  start_program quorvane
  window=$(wait_for_window "Q U O R V A N E")
  wait_for_sound_bytes 1 60

  # Every pixel of the window is on the screen, and what is there is the window.
  POLL_EVERY=0.2 poll_until 20 "the about screen on $size" about_shown "$window" "$E2E_DIR/first.png"
  POLL_EVERY=0.2 poll_until 20 "the clock on $size" clock_drawn
  shown=$(convert "$E2E_DIR/first.png" -format '%wx%h' info:)
  [ "$shown" = "850x520" ] || fail "on $size, $shown of the 850x520 window is on the screen"
  sound_before=$(file_size "$E2E_DIR/sound.raw")
  time_before=$EPOCHREALTIME

  # The about screen: the title on line 0 and the prose below it.
  [ "$(dark_pixels "$E2E_DIR/first.png" 200x20+10+10)" -gt 40 ] || fail "no title on $size"
  [ "$(dark_pixels "$E2E_DIR/first.png" 450x440+10+46)" -gt 2000 ] || fail "no about text on $size"

  # The picture: its top-left part shows at (480, 118), as far as the 16-bit screen allows.
  for point in "0 0" "57 33" "200 200" "369 401"; do
    set -- $point
    IFS=, read -r pr pg pb <<<"$(pixel "$QV_DATA/graph.bmp" "$1" "$2")"
    IFS=, read -r sr sg sb <<<"$(pixel "$E2E_DIR/first.png" $((480 + $1)) $((118 + $2)))"
    for d in $((pr - sr)) $((pg - sg)) $((pb - sb)); do
      [ "${d#-}" -le 8 ] || fail "on $size, picture pixel $1,$2 is $sr,$sg,$sb, expected $pr,$pg,$pb"
    done
  done

  # The clock at (480, 10) ticks with the song.
  convert "$E2E_DIR/first.png" -crop 360x50+480+10 +repage "$E2E_DIR/clock1.png"
  POLL_EVERY=0.2 poll_until 10 "the clock to change on $size" clock_changed

  # Sound bytes arrive at the device rate: 79.4 % to 121.9 % of it, measured
  # over three seconds.
  sleep "$(awk -v since="$time_before" -v now="$EPOCHREALTIME" \
    'BEGIN { wait = 3 - (now - since); print (wait > 0 ? wait : 0) }')"
  sound_bytes=$(($(file_size "$E2E_DIR/sound.raw") - sound_before))
  rate=$(awk -v bytes="$sound_bytes" -v since="$time_before" -v now="$EPOCHREALTIME" \
    'BEGIN { printf "%d", bytes / (now - since) }')
  [ "$rate" -gt $((QV_SECOND_BYTES * 50 / 63)) ] && [ "$rate" -lt $((QV_SECOND_BYTES * 1075 / 882)) ] || fail "sound rate $rate bytes/s on $size"

  press "$window" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS on $size"
  stop_display
done
echo "PASS"

# The jump prompt of quorvane shows whole inside its window, on each common
# screen size under a window manager, leaves the about text as it was, and
# Escape at it still jumps to the number typed so far.
source "$(dirname "$0")/lib.sh"

# field_typed: a new shot of the window, in prompt.png, shows the prompt's
# field changed from empty-field.png.
field_typed() {
  local changed
  visible_part "$window" "$E2E_DIR/prompt.png"
  convert "$E2E_DIR/prompt.png" -crop 200x24+230+496 +repage "$E2E_DIR/field.png"
  changed=$(compare -metric AE "$E2E_DIR/empty-field.png" "$E2E_DIR/field.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 0 ]
}

for size in "${COMMON_SCREEN_SIZES[@]}"; do
  start_desktop "$size"
  prepare_data
  start_program quorvane
  window=$(wait_for_window "Q U O R V A N E")
  wait_for_sound_bytes 1 30
  # The about screen shows (dark text on white, not a black window) once the
  # screen is first presented.
  POLL_EVERY=0.2 poll_until 20 "the about screen on $size" about_shown "$window" "$E2E_DIR/before.png"

  [ "$(dark_pixels "$E2E_DIR/before.png" 240x18+0+500)" = 0 ] ||
    fail "something is drawn on the prompt's line before j on $size"
  press "$window" j
  POLL_EVERY=0.2 poll_until 10 "the jump prompt on $size" prompt_shown "$window" "$E2E_DIR/prompt.png"
  convert "$E2E_DIR/prompt.png" -crop 200x24+230+496 +repage "$E2E_DIR/empty-field.png"
  xdotool type --delay 80 "500"
  POLL_EVERY=0.2 poll_until 10 "the typed 500 in the prompt on $size" field_typed
  press "$window" Escape
  escaped_at=$SECONDS
  # Escape jumped to the 500 typed so far, as Return would have; read at once,
  # and allowing for a measure played every measure's length since on a busy
  # machine.
  wait_for_position 500 60
  at=$(stored_position)
  latest=$((502 + (SECONDS - escaped_at) / QV_MEASURE_SECONDS))
  [ "$at" -le "$latest" ] || fail "Escape at the prompt on $size: stored position $at, expected 500..$latest"

  shown=$(convert "$E2E_DIR/prompt.png" -format '%wx%h' info:)
  [ "$shown" = 850x520 ] || fail "on $size, $shown of the 850x520 window is on the screen"

  # The about text (rows 0 to 497 left of the clock) is untouched by the prompt.
  for shot in before prompt; do
    convert "$E2E_DIR/$shot.png" -crop 470x498+0+0 +repage "$E2E_DIR/$shot-about.png"
  done
  about_changed=$(compare -metric AE "$E2E_DIR/before-about.png" "$E2E_DIR/prompt-about.png" null: 2>&1 || true)
  [ "${about_changed%% *}" = 0 ] || fail "the prompt changed ${about_changed%% *} pixels of the about text on $size"

  # The field's underscores make one dark row across its columns, and that row
  # and every other row of ink lie inside the window with white below them.
  underscore_row="" last_ink_row=""
  for y in $(seq 496 519); do
    ink=$(dark_pixels "$E2E_DIR/prompt.png" 200x1+230+"$y")
    [ "$ink" -gt 0 ] && last_ink_row=$y
    [ "$ink" -ge 50 ] && underscore_row=$y
  done
  [ -n "$underscore_row" ] || fail "no row of the field's underscores inside the window on $size"
  [ "$last_ink_row" -lt 519 ] || fail "the prompt's ink reaches the window's last row on $size"
  [ "$(dark_pixels "$E2E_DIR/prompt.png" 240x2+0+518)" = 0 ] || fail "the prompt text reaches the window's edge on $size"
  [ "$(dark_pixels "$E2E_DIR/prompt.png" 240x18+0+500)" -gt 200 ] || fail "no prompt text on $size"

  still_running || fail "quorvane ended on $size: $(cat "$E2E_DIR/stderr.txt")"
  press "$window" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS on $size"
  stop_display
done
echo "PASS"

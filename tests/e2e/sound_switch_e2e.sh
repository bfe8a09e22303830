# The exact and the clean sound switched by the c key, in both editions. A
# first run, whose sound file holds no choice, plays the exact sound and
# says so; c brings the clean sound in at the next measure start and c again
# the exact one, each crossing over with no step larger than the crossover
# makes, measured on the device's bytes against render and render --clean;
# each choice is kept in sound.txt, the sound menu names it and the
# window's state line names the clean sound while it plays. A second run, started with its menu entry's arguments, plays the
# choice remembered even where the menu entry prefers the other sound.

# A session bus of the test's own, ended with it.
if [ -z "${QV_PRIVATE_BUS:-}" ]; then
  exec env QV_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

readonly MEASURES=12
readonly FADE_FRAMES=$((QV_RATE / 20))

kept_sound_is() {
  POLL_SEEN="sound.txt holds '$(cat "$E2E_DIR/data/sound.txt" 2>/dev/null)'"
  [ "$(cat "$E2E_DIR/data/sound.txt" 2>/dev/null)" = "$1" ]
}

album_is() {
  local album
  album=$(playerctl -p "$1" metadata xesam:album 2>/dev/null || true)
  POLL_SEEN="album '$album'"
  [ "$album" = "$2" ]
}

# sound_ink WINDOW REGION: the dark pixels where the state line names the
# clean sound. The first edition takes the whole screen, its own size here.
sound_ink() {
  if [ "$player" = quorvane-classic ]; then
    screen_shot "$E2E_DIR/state.png"
  else
    screenshot "$1" "$E2E_DIR/state.png"
  fi
  dark_pixels "$E2E_DIR/state.png" "$2"
}

clean_shown() {
  local ink
  ink=$(sound_ink "$1" "$2")
  POLL_SEEN="$ink dark pixels where the clean sound is named"
  [ "$ink" -gt 20 ]
}

clean_not_shown() {
  local ink
  ink=$(sound_ink "$1" "$2")
  POLL_SEEN="$ink dark pixels where the clean sound is named"
  [ "$ink" = 0 ]
}

# menu_arguments PLAYER: the arguments of the menu entry's Exec line.
menu_arguments() {
  sed -n "s/^Exec=$1 *//p" "$QV_TESTS_DIR/../packaging/$1.desktop"
}

# A measure's worth of sound more than the device has written.
next_measure() { wait_for_more_sound "$QV_MEASURE_BYTES" 30; }

# Each edition: its name for render, its identity, its screen, where the
# state line shows the sound, and the choice the second run remembers, the
# other one than its menu entry prefers.
for edition in "quorvane|current|Quorvane|1024x768|90x16+725+90|exact" \
  "quorvane-classic|classic|Quorvane Classic|500x620|76x14+222+202|clean"; do
  IFS='|' read -r player name identity screen region remembered <<<"$edition"
  echo "== $player"
  start_desktop "$screen"
  prepare_data
  store_position 300 301
  for flags in exact clean; do
    "$QV_TOOL" render --edition "$name" --data "$E2E_DIR/data" --start 301 --measures $MEASURES \
      $([ $flags = clean ] && echo --clean) --out "$E2E_DIR/$flags.raw" ||
      fail "$player: render $flags failed"
  done
  # Damaged content is said to be ignored, and the exact sound plays.
  echo loud >"$E2E_DIR/data/sound.txt"
  rm -f "$E2E_DIR/sound.raw"
  start_program "$player"
  window=$(wait_for_window "Q U O R V A N E")
  poll_until 60 "$player: the song to be heard" sound_played
  grep -q 'sound.txt holds neither "exact" nor "clean"; it is ignored' "$E2E_DIR/stderr.txt" ||
    fail "$player: nothing said of the damaged sound file"
  poll_until 10 "$player: the sound menu to name the exact sound" \
    album_is "$player" "$identity, exact sound"
  poll_until 10 "$player: the window to name no sound" clean_not_shown "$window" "$region"

  # Both directions, each a measure or more after the one before.
  next_measure
  press "$window" c
  poll_until 5 "$player: c to keep the clean sound" kept_sound_is clean
  poll_until 10 "$player: the sound menu to name the clean sound" \
    album_is "$player" "$identity, clean sound"
  poll_until 10 "$player: the window to name the clean sound" \
    clean_shown "$window" "$region"
  next_measure
  next_measure
  press "$window" c
  poll_until 5 "$player: c again to keep the exact sound" kept_sound_is exact
  poll_until 10 "$player: the sound menu to name the exact sound again" \
    album_is "$player" "$identity, exact sound"
  poll_until 10 "$player: the window to name no sound again" clean_not_shown "$window" "$region"
  next_measure
  next_measure
  press "$window" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "$player: Escape ended with $EXIT_STATUS"
  "$QV_SWITCH_MATCH" "$E2E_DIR/exact.raw" "$E2E_DIR/clean.raw" "$E2E_DIR/sound.raw" \
    "$QV_CHANNELS" "$QV_MEASURE_FRAMES" "$FADE_FRAMES" 2 ||
    fail "$player: the switches in the device's sound"

  # From the menu, with the choice remembered: the last run's, or the other
  # one written as a last run would keep it.
  at=$(stored_position)
  kept_sound_is "$remembered" || echo "$remembered" >"$E2E_DIR/data/sound.txt"
  "$QV_TOOL" render --edition "$name" --data "$E2E_DIR/data" --start "$at" --measures 3 \
    $([ "$remembered" = clean ] && echo --clean) --out "$E2E_DIR/remembered.raw" ||
    fail "$player: render from $at failed"
  rm -f "$E2E_DIR/sound.raw"
  # shellcheck disable=SC2046 # the menu's arguments, word by word
  start_program "$player" $(menu_arguments "$player")
  window=$(wait_for_window "Q U O R V A N E")
  wait_for_render "$E2E_DIR/remembered.raw" 120
  album_is "$player" "$identity, $remembered sound" || fail "$player: $POLL_SEEN from the menu"
  quit_edition "$window" "$player"
done
echo "PASS"

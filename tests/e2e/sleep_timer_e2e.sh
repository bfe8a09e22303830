# The sleep timer, in both editions: started with --sleep, the program plays
# on, the sound menu's title says when it sleeps, and when it runs out the
# sound fades out over 30 s and the program pauses with its position kept;
# a play resumes it. The s key sets it from the window. The window's state
# line shows the pause and the time left, and nothing while the song plays
# without a timer.

# A session bus of the test's own, ended with it.
if [ -z "${QV_PRIVATE_BUS:-}" ]; then
  exec env QV_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

# rms_of FROM SECONDS: the RMS amplitude of SECONDS of the device's sound
# from byte FROM, as sox measures it.
rms_of() {
  dd if="$E2E_DIR/sound.raw" iflag=skip_bytes,count_bytes skip="$1" \
    count=$(($2 * QV_SECOND_BYTES)) status=none |
    sox -t raw -r "$QV_RATE" -e signed -b 16 -c "$QV_CHANNELS" - -n stat 2>&1 |
    awk '/^RMS +amplitude/ { print $3 }'
}

title_has() {
  POLL_SEEN="title '$(playerctl -p "$1" metadata xesam:title 2>/dev/null)'"
  [[ $(playerctl -p "$1" metadata xesam:title 2>/dev/null) == *"$2"* ]]
}

status_is() {
  POLL_SEEN="status '$(playerctl -p "$1" status 2>/dev/null || true)'"
  [ "$(playerctl -p "$1" status 2>/dev/null || true)" = "$2" ]
}

# Each edition with its screen, the first edition's the size of its window.
for edition in "quorvane 1024x768" "quorvane-classic 500x620"; do
  read -r player screen <<<"$edition"
  echo "== $player"
  start_desktop "$screen"
  prepare_data
  store_position 300 301
  rm -f "$E2E_DIR/sound.raw"
  start_program "$player" --sleep 0.75
  window=$(wait_for_window "Q U O R V A N E")
  poll_until 20 "$player: the title to say when it sleeps" title_has "$player" ", sleeps at "
  poll_until 10 "$player: the window to show the time left" state_shown "$player" "$window"
  [[ $(playerctl -p "$player" metadata xesam:comment) == "Sleeps at "* ]] ||
    fail "$player: comment '$(playerctl -p "$player" metadata xesam:comment)'"
  poll_until 120 "$player: the sleep timer to pause the song" status_is "$player" Paused
  ended=$(file_size "$E2E_DIR/sound.raw")
  held=$(stored_position)
  title_has "$player" ", sleeps at " && fail "$player: the title still says it sleeps"

  # The 30 s before the pause fade: 8 to 3 s before its end the gain is at
  # most 0.27, 40 to 34 s before it the song plays at full volume.
  full=$(rms_of $((ended - 40 * QV_SECOND_BYTES)) 6)
  fading=$(rms_of $((ended - 8 * QV_SECOND_BYTES)) 5)
  awk -v f="$full" -v d="$fading" 'BEGIN { exit !(f > 0.01 && d < f / 2) }' ||
    fail "$player: RMS $full before the fade and $fading near its end"

  poll_until 10 "$player: the window to show the pause" state_shown "$player" "$window"
  # Paused, the device writes silence and the position stands.
  wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
  [ "$(stored_position)" = "$held" ] || fail "$player: the position moved after the fade"
  [ "$(rms_of $((ended + QV_SECOND_BYTES)) 4)" = 0.000000 ] || fail "$player: sound after the fade"

  # Play resumes it, at the volume it had.
  playerctl -p "$player" play
  wait_for_position $((held + 2)) 30
  at=$(file_size "$E2E_DIR/sound.raw")
  wait_for_more_sound $((2 * QV_SECOND_BYTES)) 10
  awk -v r="$(rms_of "$at" 2)" -v f="$full" 'BEGIN { exit !(r > f / 4) }' ||
    fail "$player: RMS $(rms_of "$at" 2) after the resume"

  # s sets the timer from the window; six more presses turn it off again.
  press "$window" s
  poll_until 5 "$player: s to set the timer" title_has "$player" ", sleeps at "
  for _ in 1 2 3 4 5 6; do press "$window" s; done
  poll_until 5 "$player: the seventh s to turn it off" \
    bash -c "! [[ \$(playerctl -p $player metadata xesam:title) == *', sleeps at '* ]]"
  poll_until 10 "$player: the state line to be blank while it plays" state_blank "$player" "$window"

  quit_edition "$window" "$player"
done
echo "PASS"

# The programs on the desktop, driven as a sound menu drives them: playerctl
# on a private session bus finds each edition, reads its section and the place
# in it, pauses, resumes, skips and seeks it as the keys do, also while the
# jump prompt holds it; a
# second start in the same directory brings the first forward and ends; a
# killed program leaves no lock behind; the screen saver comes on while the
# music plays; without a session bus the music plays as ever.

# A session bus of the test's own, ended with it; the test proper, with its
# scratch directory, runs inside it.
if [ -z "${QV_PRIVATE_BUS:-}" ]; then
  exec env QV_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

QV_SAVER="$QV_BUILD/tests/screen_saver_state"

# start_again PROGRAM STDERR: a second start in the scratch data directory,
# as RUN_AS says; sets SECOND_STATUS.
start_again() {
  local program=$1 errors=$2
  SECOND_STATUS=0
  (cd "$E2E_DIR/data" &&
    exec timeout 30 env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/sound2.raw" \
      ${RUN_AS:-} "$QV_BUILD/src/$program" >/dev/null 2>"$errors") || SECOND_STATUS=$?
}


# clock_of MEASURE: the window's clock at the measure's start.
clock_of() {
  local seconds=$((QV_MEASURE_SECONDS * $1 % 4294967296))
  printf '%04dh %02dm %02ds' $((seconds / 3600)) $((seconds / 60 % 60)) $((seconds % 60))
}

# title_section PLAYER: the section the title names, after checking that the
# title and the track, read together, both describe it.
title_section() {
  local player=$1 title track album section
  IFS='|' read -r title track album < <(playerctl -p "$player" metadata \
    --format '{{xesam:title}}|{{mpris:trackid}}|{{xesam:album}}')
  [[ $title =~ ^Section\ ([0-9]+),\ (.*)$ ]] || fail "$player: title '$title'"
  section=${BASH_REMATCH[1]}
  [ "${BASH_REMATCH[2]}" = "$(clock_of $((section * 32)))" ] ||
    fail "$player: title '$title' shows another clock than $(clock_of $((section * 32)))"
  # playerctl quotes an object path.
  [ "$track" = "'/org/quorvane/section/$section'" ] || fail "$player: track $track under '$title'"
  # The line under the title names the sound as well: the exact one, as none was chosen.
  [ "$album" = "$identity, exact sound" ] || fail "$player: album $album under '$title'"
  echo "$section"
}

# place_in PLAYER LOW HIGH: the sound menu's position, in seconds into the
# section, lies in LOW..HIGH.
place_in() {
  local place
  place=$(playerctl -p "$1" position 2>/dev/null || true)
  POLL_SEEN="position '$place'"
  [ -n "$place" ] && awk -v p="$place" -v l="$2" -v h="$3" 'BEGIN { exit !(p >= l && p <= h) }'
}

# root_property PLAYER NAME: a property of the root interface, as text.
root_property() {
  dbus-send --session --print-reply=literal --dest="org.mpris.MediaPlayer2.$1" \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2 "string:$2" | sed 's/^ *variant *//'
}

# expect_status PLAYER STATUS: the player says STATUS within two seconds.
expect_status() { poll_until 2 "$1 to say $2" player_status_is "$1" "$2"; }

player_status_is() {
  POLL_SEEN="status '$(playerctl -p "$1" status 2>/dev/null || true)'"
  [ "$(playerctl -p "$1" status 2>/dev/null || true)" = "$2" ]
}

# title_at_least PLAYER SECTION: the title names SECTION or a later one.
title_at_least() {
  local at
  at=$(title_section "$1")
  POLL_SEEN="the title names section $at"
  [ "$at" -ge "$2" ]
}

saver_on() { [ "$("$QV_SAVER")" = on ]; }
active_window_is() { [ "$(xdotool getactivewindow)" = "$1" ]; }
player_listed() { playerctl -l 2>/dev/null | grep -qx "$1"; }

for edition in "quorvane:Quorvane" "quorvane-classic:Quorvane Classic"; do
  player=${edition%%:*}
  identity=${edition#*:}
  echo "== $player"
  start_desktop
  "$QV_SAVER" set 2
  prepare_data
  store_position 300 301
  start_program "$player"
  window=$(wait_for_window "Q U O R V A N E")
  wait_for_sound_bytes 1 30
  # The silent replay before 300 saves each measure it passes, so the stored
  # position names the measure playing only once a measure beyond the two
  # stored ones has been reached.
  wait_for_position 302 60

  # Nothing has touched the keyboard or the mouse since the server started:
  # the saver comes on while the device keeps writing.
  poll_until 30 "$player: the screen saver to come on while the music plays" saver_on
  bytes=$(file_size "$E2E_DIR/sound.raw")
  wait_for_sound_bytes $((bytes + QV_SECOND_BYTES)) 10

  playerctl -l | grep -qx "$player" || fail "$player: not listed by playerctl: $(playerctl -l)"
  [ "$(root_property "$player" Identity)" = "$identity" ] || fail "$player: identity"
  [ "$(root_property "$player" DesktopEntry)" = "$player" ] || fail "$player: desktop entry"
  [ -f "$(dirname "$0")/../../packaging/$player.desktop" ] || fail "$player: no $player.desktop"
  expect_status "$player" Playing
  [ "$(playerctl -p "$player" metadata xesam:artist)" = quorvane ] || fail "$player: artist"
  art=$(playerctl -p "$player" metadata mpris:artUrl)
  [ "$art" = "file://$E2E_DIR/data/quorvane-picture.png" ] || fail "$player: art at $art"
  [ "$(pixel "${art#file://}" 57 33)" = "$(pixel "$QV_DATA/graph.bmp" 57 33)" ] ||
    fail "$player: the sound menu's picture is not the song's"

  # What the bus tells as it happens, rather than what it answers when asked.
  playerctl -p "$player" --follow metadata --format '{{status}} {{xesam:title}}' \
    >"$E2E_DIR/told.txt" 2>&1 &
  follower_pid=$!
  own_process "$follower_pid"

  # A track is a section: its length is 128 s, the title names the section
  # of the measure playing and the position is the place in it.
  [ "$(playerctl -p "$player" metadata mpris:length)" = 128000000 ] || fail "$player: length"
  at=$(stored_position)
  [ "$(title_section "$player")" = $((at / 32)) ] || fail "$player: the title at measure $at"
  place_in "$player" $(((at % 32) * 4 - 8)) $(((at % 32) * 4 + 8)) ||
    fail "$player: $POLL_SEEN at measure $at"

  # play-pause is space: the song and its title stand still, then go on.
  playerctl -p "$player" play-pause
  expect_status "$player" Paused
  poll_until 10 "$player: the window to show the pause" state_shown "$player" "$window"
  held=$(stored_position)
  title=$(playerctl -p "$player" metadata xesam:title)
  wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
  [ "$(stored_position)" = "$held" ] || fail "$player: the position moved during the pause"
  [ "$(playerctl -p "$player" metadata xesam:title)" = "$title" ] ||
    fail "$player: the title moved during the pause"
  playerctl -p "$player" play-pause
  expect_status "$player" Playing
  wait_for_position $((held + 2)) 20
  grep -A 100 '^Paused' "$E2E_DIR/told.txt" | grep -q '^Playing' ||
    fail "$player: the pause and the resume were not told: $(cat "$E2E_DIR/told.txt")"

  # next is n, previous is b.
  before=$(stored_position)
  playerctl -p "$player" next
  await_position $((before + 63)) $((before + 67)) "$player: next"
  poll_until 10 "$player: the title to follow next from $before" \
    title_at_least "$player" $(((before + 62) / 32))
  at=$(title_section "$player")
  [ "$at" -le $(((before + 67) / 32)) ] ||
    fail "$player: the title names section $at after next from $before"
  poll_until 5 "$player: the new section to be told" grep -q "^Playing Section $at," \
    "$E2E_DIR/told.txt"
  kill "$follower_pid"
  wait "$follower_pid" 2>/dev/null || true
  before=$(stored_position)
  playerctl -p "$player" previous
  sleep 1  # the position files read alike before and after it: nothing tells it was taken
  await_position "$before" $((before + 2)) "$player: previous"

  # The position and Seek jump as j does, to the measure that holds the
  # place asked for: 60 s is the section's 16th measure, 15 after its first.
  [ "$(dbus-send --session --print-reply=literal --dest="org.mpris.MediaPlayer2.$player" \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player string:CanSeek | sed 's/^ *variant *//')" = "boolean true" ] ||
    fail "$player: CanSeek"
  dbus-monitor --session "type='signal',member='Seeked'" >"$E2E_DIR/seeked-$player.txt" 2>&1 &
  own_process $!
  first=$(($(title_section "$player") * 32))
  playerctl -p "$player" position 60
  await_position $((first + 15)) $((first + 16)) "$player: position 60"
  poll_until 10 "$player: the position to read 60 s" place_in "$player" 60 68
  # Where the jump lands is told, in microseconds.
  poll_until 10 "$player: Seeked to be told where position 60 landed" \
    grep -qE 'int64 6[0-7][0-9]{6}$' "$E2E_DIR/seeked-$player.txt"
  playerctl -p "$player" position 8+
  await_position $((first + 17)) $((first + 19)) "$player: position 8+"
  # Seeks that leave the section land in the section before or after.
  playerctl -p "$player" position 100-
  await_position $((first - 8)) $((first - 5)) "$player: position 100- from measure 17"
  poll_until 10 "$player: the title to name the section before" \
    title_at_least "$player" $((first / 32 - 1))
  [ "$(title_section "$player")" = $((first / 32 - 1)) ] || fail "$player: the section after 100-"

  # The jump prompt is a state of the main loop, not a loop of its own: while
  # it is open the song stands still, the sound menu is answered and its
  # pause or play is what the song does once Return has made the jump.
  press "$window" j
  xdotool type --delay 80 "4000"
  playerctl -p "$player" pause
  expect_status "$player" Paused
  playerctl -p "$player" play
  expect_status "$player" Playing
  held=$(stored_position)
  wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
  [ "$(stored_position)" = "$held" ] || fail "$player: the song moved on while the prompt was open"
  press "$window" Return
  await_position 4000 4002 "$player: the jump typed while the sound menu paused and resumed"
  expect_status "$player" Playing
  press "$window" j
  xdotool type --delay 80 "5000"
  playerctl -p "$player" pause
  expect_status "$player" Paused
  press "$window" Return
  await_position 5000 5000 "$player: the jump typed while the sound menu paused"
  wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
  [ "$(stored_position)" = 5000 ] || fail "$player: the pause asked for at the prompt did not hold"
  expect_status "$player" Paused
  playerctl -p "$player" play
  wait_for_position 5002 20

  # A second start in the same directory brings the first forward, over the
  # window that had the focus, and ends.
  xmessage -display "$DISPLAY" "in front" &
  cover_pid=$!
  own_process "$cover_pid"
  cover=$(wait_for_window xmessage)
  xdotool windowactivate --sync "$cover"
  start_again "$player" "$E2E_DIR/second.txt"
  [ "$SECOND_STATUS" = 0 ] || fail "$player: a second start ended with $SECOND_STATUS"
  grep -q "brought forward" "$E2E_DIR/second.txt" ||
    fail "$player: a second start said: $(cat "$E2E_DIR/second.txt")"
  poll_until 5 "$player: the window to be brought forward" active_window_is "$window"
  still_running || fail "$player: the first program ended"

  # Killed outright, the program leaves its lock file and no lock.
  kill -9 "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
  [ -f "$E2E_DIR/data/quorvane.lock" ] || fail "$player: no lock file"
  start_program "$player"
  window=$(wait_for_window "Q U O R V A N E")
  poll_until 10 "$player to be listed again" player_listed "$player"
  expect_status "$player" Playing
  press "$window" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "$player: Escape ended with $EXIT_STATUS"
  kill_own TERM "$cover_pid"
  stop_display
  rm -rf "$E2E_DIR/data"
done

# Without a session bus the music plays and nothing is said about it; a
# second start still finds the first and ends.
echo "== no bus"
start_display
prepare_data
store_position 300 301
mkdir -p "$E2E_DIR/runtime"
RUN_AS="env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=$E2E_DIR/runtime"
start_program quorvane
wait_for_window "Q U O R V A N E" >/dev/null
wait_for_position 303 60
grep -v "^CRITICAL: " "$E2E_DIR/stderr.txt" && fail "the program without a bus said the above"
[ ! -e "$E2E_DIR/data/quorvane-picture.png" ] || fail "a picture was written for no sound menu"
start_again quorvane "$E2E_DIR/second.txt"
[ "$SECOND_STATUS" = 0 ] || fail "a second start without a bus ended with $SECOND_STATUS"
grep -q "already plays from this directory" "$E2E_DIR/second.txt" ||
  fail "a second start without a bus said: $(cat "$E2E_DIR/second.txt")"
still_running || fail "the first program ended"
echo "PASS"

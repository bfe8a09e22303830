# The listener's volume, in both editions: a volume of 0.5 kept from the last
# run plays render's bytes with every sample halved; the sound menu reads it
# and sets it, the - and = keys step it by tenths, and each change is kept in
# volume.txt, whole, for the next run.

# A session bus of the test's own, ended with it.
if [ -z "${QV_PRIVATE_BUS:-}" ]; then
  exec env QV_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

readonly MEASURES=3

# kept_volume_is TEXT: volume.txt holds TEXT.
kept_volume_is() {
  POLL_SEEN="volume.txt holds '$(cat "$E2E_DIR/data/volume.txt" 2>/dev/null)'"
  [ "$(cat "$E2E_DIR/data/volume.txt" 2>/dev/null)" = "$1" ]
}

# player_volume_is PLAYER VOLUME: the sound menu reads VOLUME.
player_volume_is() {
  local volume
  volume=$(playerctl -p "$1" volume 2>/dev/null || true)
  POLL_SEEN="volume '$volume'"
  [ -n "$volume" ] && awk -v v="$volume" -v w="$2" 'BEGIN { exit !(v - w < 1e-4 && w - v < 1e-4) }'
}

for edition in "quorvane:current" "quorvane-classic:classic"; do
  player=${edition%%:*}
  echo "== $player"
  start_desktop
  prepare_data
  store_position 100 101
  "$QV_TOOL" render --edition "${edition#*:}" --data "$E2E_DIR/data" --start 101 \
    --measures $MEASURES --out "$E2E_DIR/render.raw" || fail "$player: render failed"
  echo 0.5 >"$E2E_DIR/data/volume.txt"
  rm -f "$E2E_DIR/sound.raw"
  start_program "$player"
  window=$(wait_for_window "Q U O R V A N E")
  wait_for_render "$E2E_DIR/render.raw" 120 --halved
  poll_until 10 "$player: the sound menu to read the kept volume" player_volume_is "$player" 0.5

  playerctl -p "$player" volume 0.25
  poll_until 5 "$player: the volume set by the sound menu to be kept" kept_volume_is 0.25
  player_volume_is "$player" 0.25 || fail "$player: $POLL_SEEN after setting 0.25"
  press "$window" equal
  poll_until 5 "$player: = to step the volume up" kept_volume_is 0.4
  press "$window" minus
  press "$window" minus
  poll_until 5 "$player: - to step the volume down" kept_volume_is 0.2
  poll_until 5 "$player: the sound menu to be told of the keys' volume" \
    player_volume_is "$player" 0.2
  # Above full volume is full volume: the song's own level.
  playerctl -p "$player" volume 3
  poll_until 5 "$player: a volume above 1 to be kept as 1" kept_volume_is 1
  [ ! -e "$E2E_DIR/data/volume.txt.new" ] || fail "$player: a temporary volume file was left"

  quit_edition "$window" "$player"
done
echo "PASS"

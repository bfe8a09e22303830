# Where its full-screen mode cannot be set up, quorvane-classic says so and
# ends with status 1; on a screen larger than the mode it plays, scaled up.
source "$(dirname "$0")/lib.sh"

prepare_data
export SDL_VIDEODRIVER=no-such-driver
start_program quorvane-classic
wait_for_exit 20
unset SDL_VIDEODRIVER
[ "$EXIT_STATUS" = 1 ] || fail "status $EXIT_STATUS without a screen mode"
grep -q "full-screen mode" "$E2E_DIR/stderr.txt" || fail "no word about the mode: $(cat "$E2E_DIR/stderr.txt")"

start_display
start_program quorvane-classic
window=$(wait_for_window "Q U O R V A N E")
wait_for_sound_bytes 1 30
before=$(file_size "$E2E_DIR/sound.raw")
sleep 3
[ "$(file_size "$E2E_DIR/sound.raw")" -gt "$before" ] || fail "no sound on a 1024x768 screen"
press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

# Without the drum kit, quorvane shows the error box; once it is dismissed
# the program ends with status -1 (255) and says what it could not load.
source "$(dirname "$0")/lib.sh"

start_display
prepare_data
rm "$E2E_DIR/data/drum_sample.wav"
start_program quorvane
box=$(wait_for_window "Couldn't open audio file")
sleep 0.5
still_running || fail "quorvane did not wait for the box to be dismissed"
press "$box" Return
wait_for_exit 10
status=$EXIT_STATUS
[ "$status" = 255 ] || fail "status $status, expected 255"
grep -q "^Couldn't load drum_sample.wav: " "$E2E_DIR/stdout.txt" || fail "no message on stdout"
echo "PASS"

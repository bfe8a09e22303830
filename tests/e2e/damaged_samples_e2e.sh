# A sample that cannot be loaded shows its box and silences its layer; the
# song goes on. At start-up the box holds the program until it is dismissed;
# from a loader thread the music plays on and waits at the section start.
source "$(dirname "$0")/lib.sh"

start_display
prepare_data
rm "$E2E_DIR/data/sample5.wav"  # section 0's primary, needed at once
start_program quorvane
box=$(wait_for_window "Error opening pri file: sample5.wav" 60)
# While the box is up nothing is prepared: the device, writing silence at
# the real rate meanwhile, tells that a measure would have come by now.
wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
still_running || fail "quorvane did not wait for the box: $(cat "$E2E_DIR/stderr.txt")"
[ ! -e "$E2E_DIR/data/meas2.txt" ] || fail "a measure was prepared while the box was up"
press "$box" Return
wait_for_position 3 60
grep -q "^Couldn't load main_sample.wav: " "$E2E_DIR/stdout.txt" || fail "no SDL error line on stdout"
window=$(wait_for_window "Q U O R V A N E")
press "$window" Escape
wait_for_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"

# Section 2's primary vanishes after start-up; its loader runs at measure 62.
prepare_data
store_position 60 59
start_program quorvane
window=$(wait_for_window "Q U O R V A N E" 60)
rm "$E2E_DIR/data/sample14.wav"
box=$(wait_for_window "Error opening pri file: sample14.wav" 120)
wait_for_position 64 30
wait_for_more_sound $((QV_MEASURE_BYTES + 2 * QV_SECOND_BYTES)) 60
[ "$(stored_position)" = 64 ] || fail "measure 64 did not wait for the box: at $(stored_position)"
press "$box" Return
wait_for_position 66 30
press "$window" Escape
wait_for_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

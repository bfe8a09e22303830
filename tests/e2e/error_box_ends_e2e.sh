# An error box still open when the program ends goes with it, in both
# editions: a loader's box when quorvane is quit with Escape, and the box
# that holds quorvane-classic when it is killed. Checked here, before the
# teardown (which kills leftover boxes) runs.
source "$(dirname "$0")/lib.sh"

# box_pid: the xmessage the program has started, found among its children.
box_pid() {
  poll_until 10 "an xmessage started by the program" box_started
  echo "$BOX_PID"
}

box_started() { BOX_PID=$(pgrep -P "$PROGRAM_PID" -x xmessage || true) && [ -n "$BOX_PID" ]; }

# expect_box_gone PID TITLE: within a few seconds the box's process and window are gone.
expect_box_gone() {
  poll_until 5 "the box '$2' to end with the program" process_ended "$1"
  no_window_named "$2" || fail "the box '$2' is still on the screen"
}

start_display

# Section 2's primary vanishes after start-up; its loader's box opens at
# measure 62 while the music plays on, and Escape quits.
prepare_data
store_position 61 60
start_program quorvane
window=$(wait_for_window "Q U O R V A N E" 60)
rm "$E2E_DIR/data/sample14.wav"
wait_for_window "Error opening pri file: sample14.wav" 120 >/dev/null
box=$(box_pid)
press "$window" Escape
wait_for_exit 30
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
expect_box_gone "$box" "Error opening pri file: sample14.wav"

# The first edition's box holds its main thread; the program is killed.
prepare_data
rm "$E2E_DIR/data/sample5.wav"
start_program quorvane-classic
wait_for_window "Error opening pri file: sample5.wav" 60 >/dev/null
box=$(box_pid)
kill -KILL "$PROGRAM_PID"
wait_for_exit 10
expect_box_gone "$box" "Error opening pri file: sample5.wav"
echo "PASS"

# The seek keys, typed as a user would, move the song where they should:
# r to measure 32, j to the typed measure (any of the 2^32, as typed), n 64
# measures on, b back to the measure playing; space holds the song still, and
# a seek during the pause lands, plays on and ends the pause.
source "$(dirname "$0")/lib.sh"

# expect_position LOW HIGH WHAT: the last measure prepared lies in LOW..HIGH.
expect_position() {
  local at
  at=$(stored_position)
  [ "$at" -ge "$1" ] && [ "$at" -le "$2" ] || fail "$3: stored position $at, expected $1..$2"
}


start_display
prepare_data
store_position 300 301
start_program quorvane
window=$(wait_for_window "Q U O R V A N E")
# The start-up replay is over and 302, after the stored 301, is prepared.
wait_for_position 302 60

press "$window" r
await_position 32 34 "r"

press "$window" j
POLL_EVERY=0.2 poll_until 10 "the jump prompt" prompt_shown "$window" "$E2E_DIR/prompt.png"
xdotool type --delay 80 "3000000000"
press "$window" Return
await_position 3000000000 3000000002 "j 3000000000"

press "$window" n
await_position 3000000064 3000000067 "n"

before=$(stored_position)
press "$window" b
sleep 1  # the position files read alike before and after it: nothing tells it was taken
await_position "$before" $((before + 2)) "b"

press "$window" space
poll_until 10 "the window to show the pause" state_shown quorvane "$window"
held=$(stored_position)
wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
expect_position "$held" "$held" "space"

# b during the pause: the song goes back and plays on past where it was held,
# and the next space pauses it again rather than resuming it.
press "$window" b
await_position $((held + 2)) $((held + 4)) "b during the pause"
poll_until 10 "the window to show the pause ended" state_blank quorvane "$window"
press "$window" space
poll_until 10 "the window to show the pause again" state_shown quorvane "$window"
held=$(stored_position)
wait_for_more_sound $((QV_MEASURE_BYTES + QV_SECOND_BYTES)) 60
expect_position "$held" "$held" "space after b"

still_running || fail "quorvane ended: $(cat "$E2E_DIR/stderr.txt")"
press "$window" Escape
wait_for_exit 10
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

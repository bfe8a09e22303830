# Storms of the seek and pause keys, typed as fast as a user could: in steady
# play, during replays, while the digit worker is waited for and while a
# loader's error box holds a section start. The jump prompt gets empty text,
# letters, "-5", 300 characters and a number beyond 32 bits. The program never
# ends or hangs, and afterwards the song still goes where it is sent.
source "$(dirname "$0")/lib.sh"

RANDOM=4711  # the same storms on every run
readonly JUMP_TEXTS=("" "abc" "-5" "$(printf '9%.0s' $(seq 300))" "99999999999" "1e9" "40")

# storm N [queued]: N keys drawn from b, n, r, space and j with one of the
# texts. A storm typed while the main loop waits is queued whole, so it stays
# short and types short texts. Prompts end with Return, never Escape: were
# the j of a prompt dropped from SDL's full queue, its Escape would quit.
storm() {
  local keys=() texts=("${JUMP_TEXTS[@]}")
  [ "${2:-}" = queued ] && texts=("" "abc" "-5" "40")
  for _ in $(seq "$1"); do
    case $((RANDOM % 6)) in
      0) keys+=(b) ;;
      1) keys+=(n) ;;
      2) keys+=(r) ;;
      3) keys+=(space) ;;
      4 | 5)
        [ ${#keys[@]} -gt 0 ] && press "$window" "${keys[@]}"
        keys=()
        type_jump "$window" "${texts[RANDOM % ${#texts[@]}]}"
        ;;
    esac
  done
  [ ${#keys[@]} -gt 0 ] && press "$window" "${keys[@]}"
  still_running || fail "the program ended during a storm: $(cat "$E2E_DIR/stderr.txt")"
}

start_display
prepare_data
store_position 300 301
start_program quorvane
window=$(wait_for_window "Q U O R V A N E" 60)
wait_for_position 302 120

storm 40  # steady play, and replays started by the storm itself

press "$window" r
storm 20  # while the replay of the restart runs

type_jump "$window" 8000000
storm 12 queued  # while the replay waits for the digits of high positions

# Section 33's primary (sample11.wav) is missing when its loader runs at 1054:
# the box comes up and measure 1056 waits for it with the device paused.
jump_after_storm "$window" 1050
mv "$E2E_DIR/data/sample11.wav" "$E2E_DIR/sample11.wav"
box=$(wait_for_window "Error opening pri file: sample11.wav" 120)
wait_for_position 1056 60
storm 12 queued  # while the main loop waits for the box
mv "$E2E_DIR/sample11.wav" "$E2E_DIR/data/sample11.wav"
press "$box" Return
poll_until 30 "the box to close" no_window_named "Error opening pri file: sample11.wav"
still_running || fail "the program ended after the box: $(cat "$E2E_DIR/stderr.txt")"

# Whatever the storms left, a jump still lands where it is sent.
[ -z "$(xdotool search --name '^Error' 2>/dev/null)" ] || fail "an error box is still up"
jump_after_storm "$window" 5000
press "$window" Escape
wait_for_exit 60
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "PASS"

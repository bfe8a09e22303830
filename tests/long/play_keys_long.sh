# quorvane plays for ten minutes or more under a seeded random sequence of
# keys: rounds of a burst of keys, a jump to a drawn measure and a stretch of
# steady play. In every stretch the device plays exactly the bytes that
# `quorvane-tool render` makes for those measures, so no measure began before
# it was prepared (no dropout). Escape ends it with status 0.
source "$(dirname "$0")/../e2e/lib.sh"

RANDOM=${QV_LONG_SEED:-2718}
readonly PLAY_SECONDS=${QV_LONG_PLAY_SECONDS:-600}
readonly MEASURE_BYTES=$QV_MEASURE_BYTES
# After a landing at X the device is compared from X + SETTLE + LEAD on: the
# render starts at X + SETTLE and its first LEAD measures, in which the
# fade-ins of its own replay still differ from continuous play, are dropped.
readonly SETTLE=8
readonly LEAD=4
readonly CHECKED=16
readonly TEXTS=("" "abc" "-5" "99999999999" "40")

presses=0
typed=0

# burst N: N keys drawn from b, n, r, space and j with a number or a text.
burst() {
  local key text
  for _ in $(seq "$1"); do
    case $((RANDOM % 6)) in
      0) key=b ;;
      1) key=n ;;
      2) key=r ;;
      3) key=space ;;
      *) key=j ;;
    esac
    if [ "$key" = j ]; then
      text=$((RANDOM * 32 + RANDOM % 32))
      [ $((RANDOM % 3)) = 0 ] && text=${TEXTS[RANDOM % ${#TEXTS[@]}]}
      type_jump "$window" "$text"
      presses=$((presses + 2))
      typed=$((typed + ${#text}))
    else
      press "$window" "$key"
      presses=$((presses + 1))
    fi
    sleep "0.$((RANDOM % 10))"
  done
  still_running || fail "the program ended during a burst: $(cat "$E2E_DIR/stderr.txt")"
}

start_display
prepare_data
store_position 5000 5001
start_program quorvane
window=$(wait_for_window "Q U O R V A N E" 60)
wait_for_position 5002 120
began=$(date +%s)

rounds=0
while [ $(($(date +%s) - began)) -lt "$PLAY_SECONDS" ]; do
  burst $((10 + RANDOM % 16))
  sleep 1  # the hand rests before the jump
  landing=$((2000 + RANDOM % 60000))
  jump_after_storm "$window" "$landing"
  presses=$((presses + 2))
  typed=$((typed + ${#landing}))
  from=$(file_size "$E2E_DIR/sound.raw")

  first=$((landing + SETTLE))
  "$QV_TOOL" render --data "$QV_DATA" --start "$first" --measures $((LEAD + CHECKED)) \
    --out "$E2E_DIR/render.raw" 2>/dev/null || fail "render from $first failed"
  tail -c +$((LEAD * MEASURE_BYTES + 1)) "$E2E_DIR/render.raw" >"$E2E_DIR/stretch.raw"
  wait_for_position $((first + LEAD + CHECKED + 1)) 300
  "$QV_STREAM_MATCH" "$E2E_DIR/stretch.raw" <(tail -c +$((from + 1)) "$E2E_DIR/sound.raw") \
    >/dev/null || fail "measures $((first + LEAD)) to $((first + LEAD + CHECKED - 1)) after" \
    "the landing at $landing are not what render makes: a dropout or a wrong song"
  rounds=$((rounds + 1))
done

press "$window" Escape
wait_for_exit 60
[ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS"
echo "played $(($(date +%s) - began)) s after start-up: $rounds rounds, $presses keys pressed" \
  "and $typed characters typed; $((rounds * CHECKED)) measures of steady play compared," \
  "0 dropouts"
echo "PASS"

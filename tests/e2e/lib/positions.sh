# The position files of the scratch data directory, and the jumps that move
# them. Sourced by lib.sh.

# store_position EVEN ODD: the two position files of the scratch data directory.
store_position() {
  echo "$1" >"$E2E_DIR/data/meas1.txt"
  echo "$2" >"$E2E_DIR/data/meas2.txt"
}

# stored_value FILE: the number a position file holds, 0 for anything else.
stored_value() {
  local value=""
  [ -f "$1" ] && value=$(tr -d '\0' <"$1" 2>/dev/null)
  [[ $value =~ ^-?[0-9]+$ ]] && echo "$value" || echo 0
}

# stored_position [DIR]: the larger of the two measures saved in DIR (the
# scratch data directory unless given), 0 for none.
stored_position() {
  local dir=${1:-$E2E_DIR/data} even odd
  even=$(stored_value "$dir/meas1.txt")
  odd=$(stored_value "$dir/meas2.txt")
  echo $((even > odd ? even : odd))
}

# stored_position_in LOW HIGH [DIR]: the stored position lies in LOW..HIGH.
stored_position_in() {
  local at
  at=$(stored_position "${3:-}")
  POLL_SEEN="stored position $at"
  [ "$at" -ge "$1" ] && [ "$at" -le "$2" ]
}

# await_position LOW HIGH WHAT: the stored position reaches LOW..HIGH, as
# after a seek has landed.
await_position() {
  poll_until 60 "$3: a stored position in $1..$2" stored_position_in "$1" "$2"
}

# wait_for_position MEASURE SECONDS [DIR]: until the stored position reaches
# MEASURE.
wait_for_position() {
  poll_until "$2" "the stored position${3:+ in $3} to reach $1" \
    stored_position_in "$1" 4294967295 "${3:-}"
}

# type_jump WINDOW TEXT [KEY]: j, the text, then Return (or the KEY given).
# The prompt takes 20 ms per character, far beyond any typist but slow enough
# that SDL's event queue, which keeps at most 128 events and drops the rest,
# never fills. The prompt also takes the keys that follow its last one within
# a few milliseconds, so the next key waits a moment, as any hand would.
type_jump() {
  press "$1" j
  [ -n "$2" ] && xdotool type --delay 20 -- "$2"
  xdotool key "${3:-Return}"
  sleep 0.2
}

# landed MEASURE: after a jump, both position files hold measures of the
# replay up to MEASURE or of the play after it, and MEASURE has been reached;
# what was saved before the jump is gone.
landed() {
  local at=$1 even odd
  even=$(stored_value "$E2E_DIR/data/meas1.txt")
  odd=$(stored_value "$E2E_DIR/data/meas2.txt")
  [ "$even" -ge $((at - 33)) ] && [ "$even" -le $((at + 3)) ] &&
    [ "$odd" -ge $((at - 33)) ] && [ "$odd" -le $((at + 3)) ] &&
    [ "$(stored_position)" -ge "$at" ]
}

# jump_after_storm WINDOW MEASURE: the jump, typed again until it lands. A
# program still busy with a storm of queued keys reads the keys queued behind
# a prompt's Return into that prompt, so a jump typed behind the storm may
# become part of another answer. Once the queue is drained, the jump typed
# again lands; typed behind our own jump, it only adds to its answer
# ("1050j1050" reads as 1050).
jump_after_storm() {
  local window=$1 at=$2
  local attempt
  for attempt in 1 2 3 4; do
    [ "$attempt" = 1 ] || echo "the jump to $at did not land in a minute; typed again"
    type_jump "$window" "$at"
    for _ in $(seq 600); do
      landed "$at" && return 0
      still_running || fail "the program ended: $(cat "$E2E_DIR/stderr.txt")"
      sleep 0.1
    done
  done
  fail "no landing at $at after four jumps a minute apart: the position files hold $(stored_value "$E2E_DIR/data/meas1.txt") and $(stored_value "$E2E_DIR/data/meas2.txt")"
}

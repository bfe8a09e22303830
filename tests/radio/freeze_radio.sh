# A server that stops reading (frozen with SIGSTOP for 20 s) is noticed within
# a few seconds; a listener connected through the freeze gets at most about
# two seconds of stale sound once the server reads again, and one that
# connects then hears the live song.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
start_icecast server "$port"
start_station station server "$port" /live.ogg
start=$(wait_for_join station)
poll_until 30 "the server to hold a burst of the mount" holds_burst station server "$port" 1

decoded_seconds() {
  ffmpeg -nostdin -loglevel quiet -i "$1" -f s16le -ac "$QV_CHANNELS" -ar "$QV_RATE" - | wc -c |
    awk -v b=$QV_SECOND_BYTES '{ printf "%.2f", $1 / b }'
}
# decodes_to FILE SECONDS: FILE, as far as it has come, holds SECONDS of sound.
decodes_to() {
  POLL_SEEN="$(decoded_seconds "$1") s"
  awk -v d="$POLL_SEEN" -v s="$2" 'BEGIN { exit !(d + 0 >= s) }'
}
curl -s "http://127.0.0.1:$port/live.ogg" >"$E2E_DIR/through.ogg" &
through=$!
own_process "$through"
POLL_EVERY=0.5 poll_until 30 "the listener through the freeze to hear 4 s" \
  decodes_to "$E2E_DIR/through.ogg" 4
kill -STOP "$ICECAST_PID_server"
frozen=$(date +%s.%N)
poll_until 15 "the station to notice the frozen server" log_says station "the server stopped reading"
noticed=$(date +%s.%N)
awk -v a="$frozen" -v b="$noticed" 'BEGIN { printf "the freeze was noticed after %.1f s\n", b - a }'
sleep 20  # the freeze, after it was noticed
before=$(stat -c %s "$E2E_DIR/through.ogg")
kill -CONT "$ICECAST_PID_server"
# The station has left the frozen connection, so the server, reading again,
# ends its source and lets that listener go with all it still had.
poll_until 30 "the server to let the listener through the freeze go" process_ended "$through"

# What the listener got after the server woke up was made before the freeze.
head -c "$before" "$E2E_DIR/through.ogg" >"$E2E_DIR/before.ogg"
all=$(decoded_seconds "$E2E_DIR/through.ogg")
early=$(decoded_seconds "$E2E_DIR/before.ogg")
echo "the listener through the freeze: $early s before it, $all s in all"
awk -v a="$all" -v e="$early" 'BEGIN { exit !(a - e <= 2.0) }' ||
  fail "the listener got $(awk -v a="$all" -v e="$early" 'BEGIN { print a - e }') s of stale sound after the freeze"
awk -v a="$frozen" -v b="$noticed" 'BEGIN { exit !(b - a <= 4) }' || fail "the freeze was noticed too late"

# A listener now hears the live song, once the station is back on the air.
poll_until 30 "the station to connect again" log_says station "connected again"
poll_until 30 "the server to hold a burst of the mount again" holds_burst station server "$port" 1
listen "$port" /live.ogg 6 "$E2E_DIR/after.raw" >"$E2E_DIR/after.live"
live=$(cat "$E2E_DIR/after.live")
# The mount is lossy, so the station sends the clean sound: matched against
# the exact one, the heard seconds can fit a neighbouring measure better.
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + 3 )) "$E2E_DIR/render.raw" --clean
line=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/after.raw" "$live")
echo "after the freeze: $line"
behind=$(( live - (start - 1) * QV_MEASURE_FRAMES - $(field lag "$line") ))
awk -v b=$behind -v r=$QV_RATE 'BEGIN { printf "the listener starts %.2f s behind the live position\n", b / r }'
[ ${behind#-} -le $((3 * QV_RATE)) ] || fail "the listener heard sound $behind frames from the live position"
# Nothing is sent between the loss and the new connection, so nothing is late.
awk '/lost the server/ { away = 1 } /connected again/ { away = 0 } away && /held up|late:/ { found = 1 }
  END { exit found }' "$E2E_DIR/station.log" ||
  fail "late pieces reported while nothing was sent: $(cat "$E2E_DIR/station.log")"
echo "PASS"

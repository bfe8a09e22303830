# The primary station frozen (SIGSTOP) for 60 s, as a suspended laptop is:
# the server lets it go, its listeners are held by the stand-in, and once it
# wakes it connects again and they return to it. It tells no skip and no
# late piece for the time it sent nothing. Prints the figures.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
RADIO_MOUNTS="/live.ogg /live.mp3" start_icecast server "$port"
for name in standin primary; do
  suffix=""
  [ $name = standin ] && suffix=-standin
  QV_TOOL=$(stoppable_tool) start_station $name server "$port" /live$suffix.ogg \
    --server "icecast://127.0.0.1:$port/live$suffix.mp3" --codec mp3
done
start=$(wait_for_join standin)
wait_for_join primary >/dev/null
poll_until 30 "the server to hold a burst of the primary's mounts" holds_burst primary server "$port" 2

both_on() {
  [ "$(listeners_on "$port" "/live$1.ogg")" -ge 1 ] && [ "$(listeners_on "$port" "/live$1.mp3")" -ge 1 ]
}

seconds=70
listen_as ffmpeg "$port" /live.mp3 $seconds "$E2E_DIR/mp3.raw" >"$E2E_DIR/mp3.live" &
mp3_listener=$!
listen_as gst "$port" /live.ogg $seconds "$E2E_DIR/ogg.raw" >"$E2E_DIR/ogg.live" &
ogg_listener=$!
poll_until 20 "both listeners on the primary's mounts" both_on ""
poll_until 20 "both listeners to hear 4 s" heard 4 "$E2E_DIR/mp3.raw" "$E2E_DIR/ogg.raw"
kill -STOP "$STATION_PID_primary"
poll_until 15 "the stand-in to hold the listeners" both_on -standin
echo "the stand-in holds the listeners"
sleep 55  # the rest of the freeze
kill -CONT "$STATION_PID_primary"
poll_until 20 "the listeners back on the primary: $(cat "$E2E_DIR/primary.log")" both_on ""
echo "the listeners are back on the primary"
wait "$mp3_listener" "$ogg_listener"

live=$(cat "$E2E_DIR/mp3.live")
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + seconds / 4 + 4 )) "$E2E_DIR/render.raw" --clean
for codec in mp3 ogg; do
  heard=$(( $(stat -c %s "$E2E_DIR/$codec.raw") / QV_SECOND_BYTES ))
  line=$(place_start 4 "$start" "$E2E_DIR/render.raw" "$E2E_DIR/$codec.raw" "$(cat "$E2E_DIR/$codec.live")")
  jumps=$("$QV_BUILD/tests/radio_jumps" "$E2E_DIR/render.raw" "$E2E_DIR/$codec.raw" "$(field lag "$line")")
  echo "/live.$codec: heard $heard s; $jumps; $(cat "$E2E_DIR/$codec.raw.clock")"
  [ "$heard" -ge $seconds ] || fail "the $codec listener stopped after $heard s: $(cat "$E2E_DIR/$codec.raw.err")"
done
grep -q "held up\|late:" "$E2E_DIR/primary.log" &&
  fail "a skip or a late piece told for the time nothing was sent: $(cat "$E2E_DIR/primary.log")"
grep -q "connected again after" "$E2E_DIR/primary.log" ||
  fail "the primary did not connect again: $(cat "$E2E_DIR/primary.log")"
echo "PASS"

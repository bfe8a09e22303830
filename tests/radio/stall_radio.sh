# A station stalled (SIGSTOP) for 2 s, less than its lead, costs its
# listeners nothing: no skip told, no jump heard. Stalled for 4.5 s, longer
# than its lead, on a server that waits for it, it skips to the clock: the
# log names each mount and the frames skipped, and the listener's place in
# the song moves on by that much. Prints the figures.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
RADIO_DATA="$QV_DATA" "$RADIO_SERVER_DIR/icecast.sh" "$E2E_DIR/server" "$port" >/dev/null ||
  fail "icecast.sh failed"
# A server that lets a silent source be for 10 s, so the long stall is the
# station's to handle.
sed -i -E 's|<source-timeout>[0-9]+</source-timeout>|<source-timeout>10</source-timeout>|' \
  "$E2E_DIR/server/icecast.xml"
run_icecast server "$port"
QV_TOOL=$(stoppable_tool) start_station station server "$port" /live.mp3 --codec mp3 --server "icecast://127.0.0.1:$port/live.ogg"
start=$(wait_for_join station)
# A new listener gets the server's burst at once, which rides out the short
# stall.
poll_until 30 "the server to hold a burst of both mounts" holds_burst station server "$port" 2

seconds=24
# ffmpeg takes the stream as fast as the server gives it, the burst and the
# lead ahead of the real-time GStreamer listener whose sound sets when the
# stalls come (the later it starts, the further ahead): a longer capture
# still holds the long stall's skip and the sound after it.
mp3_seconds=40
listen_as ffmpeg "$port" /live.mp3 $mp3_seconds "$E2E_DIR/mp3.raw" >"$E2E_DIR/mp3.live" &
mp3_listener=$!
listen_as gst "$port" /live.ogg $seconds "$E2E_DIR/ogg.raw" >"$E2E_DIR/ogg.live" &
ogg_listener=$!
poll_until 20 "the listeners to hear 4 s" heard 4 "$E2E_DIR/ogg.raw"
kill -STOP "$STATION_PID_station"
sleep 2  # the short stall
kill -CONT "$STATION_PID_station"
# The long stall comes once the listeners have heard 5 s past the short one.
poll_until 30 "the listeners to hear 11 s" heard 11 "$E2E_DIR/ogg.raw" "$E2E_DIR/mp3.raw"
kill -STOP "$STATION_PID_station"
sleep 4.5  # the long stall
kill -CONT "$STATION_PID_station"
wait "$mp3_listener" "$ogg_listener"
# Each mount tells its skip once the server has taken a second after it.
poll_until 20 "the skip to be told for both mounts" log_says_times station 2 "held up"

grep "held up" "$E2E_DIR/station.log" || true
[ "$(grep -c "held up" "$E2E_DIR/station.log")" = 2 ] ||
  fail "the long stall was not told once per mount: $(cat "$E2E_DIR/station.log")"
for mount in /live.mp3 /live.ogg; do
  grep -qE "^quorvane-tool stream: $mount: held up [0-9.]+ s, longer than the 3.0 s lead: skipped [0-9]+ frames" \
    "$E2E_DIR/station.log" || fail "no skip told for $mount: $(cat "$E2E_DIR/station.log")"
done
grep -q "late:" "$E2E_DIR/station.log" && fail "a late line: $(cat "$E2E_DIR/station.log")"

live=$(cat "$E2E_DIR/mp3.live")
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + mp3_seconds / 4 + 4 )) "$E2E_DIR/render.raw" --clean
for codec in mp3 ogg; do
  # Both have heard 11 s before the long stall.
  line=$(place_start 8 "$start" "$E2E_DIR/render.raw" "$E2E_DIR/$codec.raw" "$(cat "$E2E_DIR/$codec.live")")
  jumps=$("$QV_BUILD/tests/radio_jumps" "$E2E_DIR/render.raw" "$E2E_DIR/$codec.raw" "$(field lag "$line")")
  mount=/live.$codec
  skipped=$(sed -nE "s|.*$mount: held up .* skipped ([0-9]+) frames.*|\\1|p" "$E2E_DIR/station.log")
  echo "$mount: $jumps; skipped $skipped frames by the log; $(cat "$E2E_DIR/$codec.raw.clock")"
  # The long stall's skip moves the song on by the frames skipped, give or
  # take one of the server's reads (a page or 1,400 bytes, under 10,000
  # frames); nothing else moves it by more than a glitch.
  largest=$(field largest "$jumps")
  [ $((largest - skipped)) -ge -10000 ] && [ $((largest - skipped)) -le 10000 ] ||
    fail "$mount: the largest jump, $largest frames, is not the $skipped frames skipped"
  at=$(sed -E 's/.* at (.*)/\1/' <<<"$jumps")
  for jump in ${at//,/ }; do
    frames=${jump#*:}
    frames=${frames#+}
    [ "$frames" = "$largest" ] || [ ${frames#-} -le 1000 ] ||
      fail "$mount jumped $frames frames at ${jump%%:*} s besides the skip"
  done
  # Silence only at the long stall, which began 7 s after the short one.
  silences=$(sed -E 's/.*silences //' "$E2E_DIR/$codec.raw.clock")
  [ "$silences" = - ] || [ "$(tr ',' '\n' <<<"$silences" | wc -l)" = 1 ] ||
    fail "$mount: silent more than once: $silences"
done
echo "PASS"

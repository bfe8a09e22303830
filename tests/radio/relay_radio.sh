# A second Icecast relays the first, as docs/RADIO.md shows, and a listener who
# tunes in through the relay hears the station frame for frame.
source "$(dirname "$0")/radio_lib.sh"

relay_lists_mount() { curl -s "http://127.0.0.1:$relay_port/status-json.xsl" | grep -q '"listenurl"'; }

port=$(free_port)
start_icecast origin "$port"
start_station station origin "$port" /quorvane.ogg --codec flac
start=$(wait_for_join station)
relay_port=$(free_port)
start_icecast relay "$relay_port" "127.0.0.1:$port/quorvane.ogg"
poll_until 10 "the relay to list the mount" relay_lists_mount
poll_until 20 "the relay to pass the sound on" mount_gives "$relay_port" /quorvane.ogg "$(burst_of relay)"
listen "$relay_port" /quorvane.ogg 8 "$E2E_DIR/relayed.raw" >"$E2E_DIR/relayed.live"
[ "$(file_size "$E2E_DIR/relayed.raw")" -eq $((8 * QV_SECOND_BYTES)) ] ||
  fail "the relay gave $(file_size "$E2E_DIR/relayed.raw") bytes: $(cat "$E2E_DIR/relayed.raw.err")"
live=$(cat "$E2E_DIR/relayed.live")
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + 3 )) "$E2E_DIR/render.raw"
line=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/relayed.raw" "$live")
echo "through the relay: $line"
[ "$(field differing "$line")" = 0 ] || fail "the relayed sound differs from the render"
behind=$(( live - (start - 1) * QV_MEASURE_FRAMES - $(field lag "$line") ))
awk -v b=$behind -v r=$QV_RATE 'BEGIN { printf "through the relay the listener starts %.2f s behind the live position\n", b / r }'
echo "PASS"

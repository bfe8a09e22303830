# A primary station and a stand-in feed the same song to the server's public
# mounts and their stand-in mounts. The primary killed with SIGKILL, Icecast
# moves its listeners to the stand-in, and back when it returns: ffmpeg and
# GStreamer listeners on the Ogg Vorbis and the MP3 mount keep playing, with
# no gap longer than a second (a move that waited for the server to give up
# on the primary would leave at least its three-second source timeout), and
# no silence heard in the song. Prints where each listener's place in the
# song moved: Icecast moves a listener at the edge of its own pieces of the
# stream, which costs thousands of frames (docs/RADIO.md, Stand-ins).
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
RADIO_MOUNTS="/live.ogg /live.mp3" start_icecast server "$port"
feeds() { # feeds NAME: the station's two mounts, stand-in ones for "standin"
  local suffix=""
  [ "$1" = standin ] && suffix=-standin
  echo "/live$suffix.ogg --server icecast://127.0.0.1:$port/live$suffix.mp3 --codec mp3"
}
# shellcheck disable=SC2046
start_station standin server "$port" $(feeds standin)
# shellcheck disable=SC2046
start_station primary server "$port" $(feeds primary)
start=$(wait_for_join standin)
wait_for_join primary >/dev/null

seconds=40
players=(ffmpeg:/live.ogg gst:/live.ogg ffmpeg:/live.mp3 gst:/live.mp3)
# output PLAYER:MOUNT: where the listener's sound goes.
output() { echo "$E2E_DIR/${1%%:*}_${1#*:/}"; }
listeners=()
for listener in "${players[@]}"; do
  out=$(output "$listener")
  listen_as "${listener%%:*}" "$port" "${listener#*:}" $seconds "$out.raw" >"$out.live" &
  listeners+=($!)
done
# all_on [-standin]: the server counts the two listeners of each mount on
# the primary's mounts (or on the stand-in's).
all_on() {
  [ "$(listeners_on "$port" "/live$1.ogg")" = 2 ] && [ "$(listeners_on "$port" "/live$1.mp3")" = 2 ]
}
outputs=()
for listener in "${players[@]}"; do outputs+=("$(output "$listener").raw"); done
poll_until 30 "the listeners on the primary's mounts" all_on ""
poll_until 30 "every listener to hear 4 s" heard 4 "${outputs[@]}"
kill -9 "$STATION_PID_primary"
killed=$(date +%s.%N)
poll_until 15 "the stand-in to hold the listeners" all_on -standin
sleep 10  # the primary away, its listeners on the stand-in
start_station primary2 server "$port" $(feeds primary)
wait_for_join primary2 >/dev/null
echo "the primary was killed, and joined again $(awk -v a="$killed" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s later"
poll_until 20 "the listeners back on the primary" all_on ""
wait "${listeners[@]}"

live=$(cat "$E2E_DIR"/*.live | sort -n | tail -1)
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + seconds / 4 + 4 )) "$E2E_DIR/render.raw" --clean
failed=""
for listener in "${players[@]}"; do
  out=$(output "$listener")
  heard=$(( $(stat -c %s "$out.raw") / QV_SECOND_BYTES ))
  line=$(place_start 4 "$start" "$E2E_DIR/render.raw" "$out.raw" "$(cat "$out.live")")
  jumps=$("$QV_BUILD/tests/radio_jumps" "$E2E_DIR/render.raw" "$out.raw" "$(field lag "$line")")
  echo "$listener: heard $heard s; $jumps; $(cat "$out.raw.clock")"
  [ "$heard" -ge $seconds ] || failed+=" $listener stopped after $heard s ($(cat "$out.raw.err"));"
  silence=$(field longest_silence "$(cat "$out.raw.clock")")
  awk -v s="$silence" 'BEGIN { exit !(s <= 1.0) }' || failed+=" $listener was silent $silence s;"
  [ "$(field silent_frames "$jumps")" -le 22050 ] || failed+=" $listener heard silence in the song;"
done
[ -z "$failed" ] || fail "$failed
$(tail -n 5 "$E2E_DIR"/standin.log "$E2E_DIR"/primary.log "$E2E_DIR"/primary2.log)"
echo "PASS"

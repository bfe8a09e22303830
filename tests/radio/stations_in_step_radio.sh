# Two stations started 5 s apart with --live send the same measure at the
# same wall-clock second: the titles Icecast shows for them change together,
# and two listeners that tune in at the same moment hear the same frames,
# each in the sound asked for between its mounts.
# Prints the largest gap seen between the two stations.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
start_icecast server "$port"
# Each station feeds two mounts: MP3 carries the titles Icecast shows, FLAC
# the sound as rendered. The sound is the station's, asked for between its
# mounts: clean on the first, exact on the second.
start_station first server "$port" /first.mp3 --codec mp3 --live --clean \
  --server "icecast://127.0.0.1:$port/first.flac.ogg" --codec flac
sleep 5  # the second starts this much later
start_station second server "$port" /second.mp3 --codec mp3 --exact \
  --server "icecast://127.0.0.1:$port/second.flac.ogg" --codec flac
start_first=$(wait_for_join first)
start_second=$(wait_for_join second)
titled() { [[ $(title "$port" /first.mp3) == measure* && $(title "$port" /second.mp3) == measure* ]]; }
poll_until 20 "both MP3 mounts to show a measure's title" titled

# Titles, polled ten times a second over three measures: each title change of
# one station is matched by the same change of the other.
read -r changes gap < <(node "$(dirname "$0")/title_changes.js" "$port" /first.mp3 /second.mp3 12) ||
  fail "titles: see above"
echo "largest gap between the two stations' title changes: $gap s over $changes measures (polled every 0.1 s)"
awk -v g="$gap" 'BEGIN { exit !(g <= 0.5) }' || fail "the titles changed $gap s apart"

# Sound: both listeners connect at once; the frames each hears first, found
# exactly in one render, stand as far behind the live frame, within a page.
listen "$port" /first.flac.ogg 8 "$E2E_DIR/first.raw" >"$E2E_DIR/first.live" &
first_listener=$!
listen "$port" /second.flac.ogg 8 "$E2E_DIR/second.raw" >"$E2E_DIR/second.live" &
wait "$first_listener" "$!"
start=$((start_first < start_second ? start_first : start_second))
live=$(cat "$E2E_DIR/first.live")
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + 5 )) "$E2E_DIR/clean.raw" --clean
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + 5 )) "$E2E_DIR/exact.raw"
first=$(match "$start" "$E2E_DIR/clean.raw" "$E2E_DIR/first.raw" "$live")
second=$(match "$start" "$E2E_DIR/exact.raw" "$E2E_DIR/second.raw" "$live")
echo "first: $first"
echo "second: $second"
[ "$(field differing "$first")" = 0 ] && [ "$(field differing "$second")" = 0 ] ||
  fail "a station's sound differs from the render in its mode: $(cat "$E2E_DIR/first.log" "$E2E_DIR/second.log")"
# Each listener's first frame against the live frame as its first byte came:
# ffmpeg may take a while to start under load, and a listener that connects
# later starts later in the song by as much.
second_live=$(cat "$E2E_DIR/second.live")
apart=$(( ($(field lag "$first") - live) - ($(field lag "$second") - second_live) ))
awk -v a=$apart -v r=$QV_RATE 'BEGIN { printf "the two listeners started %.3f s of song apart\n", (a < 0 ? -a : a) / r }'
[ ${apart#-} -le $((QV_RATE / 2)) ] || fail "the listeners heard places $apart frames apart"
echo "PASS"

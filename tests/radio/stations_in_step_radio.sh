# Two stations started 5 s apart with --live send the same measure at the
# same wall-clock second: the titles Icecast shows for them change together,
# and two listeners that tune in at the same moment hear the same frames.
# Prints the largest gap seen between the two stations.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
start_icecast server "$port"
start_station first server "$port" /first.ogg --codec flac --live
sleep 5
start_station second server "$port" /second.ogg --codec flac
start_first=$(wait_for_join first)
start_second=$(wait_for_join second)
sleep 2

# Titles, polled ten times a second over three measures: each title change of
# one station is matched by the same change of the other.
: >"$E2E_DIR/titles"
for _ in $(seq 120); do
  now=$(date +%s.%N)
  echo "$now|$(title "$port" /first.ogg)|$(title "$port" /second.ogg)" >>"$E2E_DIR/titles"
  sleep 0.1
done
gap=$(awk -F'|' '
  function measure(t) { return t ~ /^measure [0-9]+ / ? (split(t, w, " "), w[2]) : -1 }
  { a = measure($2); b = measure($3)
    if (a < 0 || b < 0) { print "no title at " $1 > "/dev/stderr"; bad = 1 }
    if (a != lastA) { changeA[a] = $1; lastA = a }
    if (b != lastB) { changeB[b] = $1; lastB = b } }
  END { if (bad) exit 1
        n = 0; worst = 0
        for (m in changeA) if ((m in changeB) && NR > 0) {
          d = changeA[m] - changeB[m]; if (d < 0) d = -d
          if (d > worst) worst = d; n++ }
        if (n < 3) { print "only " n " title changes seen on both" > "/dev/stderr"; exit 1 }
        printf "%.2f\n", worst }' "$E2E_DIR/titles") || fail "titles: $(tail -3 "$E2E_DIR/titles")"
echo "largest gap between the two stations' title changes: $gap s (polled every 0.1 s)"
awk -v g="$gap" 'BEGIN { exit !(g <= 0.5) }' || fail "the titles changed $gap s apart"

# Sound: both listeners connect at once; the frames each hears first, found
# exactly in one render, are within a page of each other.
listen "$port" /first.ogg 8 "$E2E_DIR/first.raw" >"$E2E_DIR/first.live" &
first_listener=$!
listen "$port" /second.ogg 8 "$E2E_DIR/second.raw" >"$E2E_DIR/second.live" &
wait "$first_listener" "$!"
start=$((start_first < start_second ? start_first : start_second))
live=$(cat "$E2E_DIR/first.live")
render_from "$start" $(( live / 176400 + 1 - start + 1 + 5 )) "$E2E_DIR/render.raw"
first=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/first.raw" "$live")
second=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/second.raw" "$live")
echo "first: $first"
echo "second: $second"
[ "$(field differing "$first")" = 0 ] && [ "$(field differing "$second")" = 0 ] ||
  fail "a station's sound differs from the render"
apart=$(( $(field lag "$first") - $(field lag "$second") ))
awk -v a=$apart 'BEGIN { printf "the two listeners started %.3f s of song apart\n", (a < 0 ? -a : a) / 44100 }'
[ ${apart#-} -le 22050 ] || fail "the listeners heard places $apart frames apart"
echo "PASS"

# The listening page served from Icecast's web root, in real headless
# chromium and firefox-esr at a phone's first screen and at a laptop's: it
# fits, has the player and the live line on the first screen, shows the walk,
# plays the station (MP3, which the page picks first) without a media error,
# and in chromium the sound it decodes is the song second by second, without
# a lost frame.
# RADIO_PAGE_SECONDS (default 20) is how long each viewport listens.
source "$(dirname "$0")/radio_lib.sh"

here=$(cd "$(dirname "$0")" && pwd)
[ -d "$here/node_modules/puppeteer-core" ] ||
  fail "puppeteer-core is missing: run 'npm ci' in tests/radio (make deps does)"
readonly SECONDS_HEARD=${RADIO_PAGE_SECONDS:-20}
# As in the listener test: one lost Vorbis join moves the seconds by 128 frames.
readonly MOST_SPREAD=16

port=$(free_port)
start_icecast server "$port"
start_station station server "$port" /quorvane.ogg \
  --server "icecast://127.0.0.1:$port/quorvane.mp3" --codec mp3
start=$(wait_for_join station)
start_sound_server
TMPDIR="$E2E_DIR" node "$here/listening_page.js" chromium "http://127.0.0.1:$port/listen.html" "$SECONDS_HEARD" \
  "$E2E_DIR/page" || page_failed="the page in chromium"
TMPDIR="$E2E_DIR" node "$here/listening_page.js" firefox "http://127.0.0.1:$port/listen.html" 8 \
  "$E2E_DIR/page-firefox" || page_failed="${page_failed:+$page_failed and }the page in firefox-esr"

for viewport in phone laptop; do
  heard="$E2E_DIR/page-$viewport.raw"
  [ "$(file_size "$heard")" -ge $(( (SECONDS_HEARD - 2) * QV_SECOND_BYTES )) ] ||
    fail "$viewport: the page captured $(file_size "$heard") bytes"
  heard_ms=$(cat "$E2E_DIR/page-$viewport.start")
  live=$(( (heard_ms - 1773453566000) * QV_RATE / 1000 ))
  measures=$(( (live / QV_MEASURE_FRAMES + 1) - start + 1 + SECONDS_HEARD / QV_MEASURE_SECONDS + 4))
  [ -f "$E2E_DIR/render-$measures.raw" ] || render_from "$start" "$measures" "$E2E_DIR/render-$measures.raw" --clean
  line=$(match "$start" "$E2E_DIR/render-$measures.raw" "$heard" "$live")
  echo "$viewport: $line"
  [ "$(field spread "$line")" -le $MOST_SPREAD ] || lost_or_skipped "$viewport" "$line"
  awk -v c="$(field median_second "$line")" -v w="$(field worst_second "$line")" \
    'BEGIN { exit !(c >= 0.75 && w >= 0.5) }' ||
    fail "$viewport: seconds correlate $(field median_second "$line") (median), $(field worst_second "$line") (worst) with the render"
done
[ -z "${page_failed:-}" ] || fail "$page_failed"
echo "PASS"

# Under `make radio` (radio/server/run.sh) the station killed: Icecast stays
# up, run.sh starts the station again and says why it ended, and the
# listening page, in chromium and in firefox-esr, tells the listener the
# station is away and plays again within 10 s of the station's return.
source "$(dirname "$0")/radio_lib.sh"

here=$(cd "$(dirname "$0")" && pwd)
port=$(free_port)
# The primary alone: with a stand-in its listeners would never see it go.
run_radio run "$port" RADIO_STANDIN=0
run_pid=$RUN_PID
poll_until 90 "run.sh to start: $E2E_DIR/run.out" grep -q "joined the live song" "$E2E_DIR/run.out"
start_sound_server

for browser in chromium firefox; do
  TMPDIR="$E2E_DIR" node "$here/page_comes_back.js" "$browser" "http://127.0.0.1:$port/listen.html" "$E2E_DIR/run.out" ||
    fail "the page in $browser; run.sh said: $(tail -n 20 "$E2E_DIR/run.out")"
done
grep -q "^radio: the station was killed by SIGKILL; starting it again in [0-9]* s" "$E2E_DIR/run.out" ||
  fail "run.sh did not say why the station ended: $(cat "$E2E_DIR/run.out")"
kill -0 "$run_pid" 2>/dev/null || fail "run.sh ended: $(cat "$E2E_DIR/run.out")"
grep -q "icecast2 .*ended\|icecast2 was killed" "$E2E_DIR/run.out" &&
  fail "the server did not stay up: $(cat "$E2E_DIR/run.out")"
echo "PASS"

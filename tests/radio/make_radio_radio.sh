# `make radio` (radio/server/run.sh) stops its own server on SIGHUP, SIGINT
# and SIGTERM; it refuses a port something else answers on; on all addresses
# it warns once and gives a name others can reach; it refuses IPv6 clearly;
# it starts a server that crashed as it started again.
# radio/server/icecast.sh refuses an unusable secret and writes nothing then.
source "$(dirname "$0")/radio_lib.sh"

build=$(radio_build)

# playlist_names NAME PORT: asked without a Host line, as the status page
# asks, Icecast's playlist gives http://NAME:PORT/.
playlist_names() {
  curl -sf -H "Host:" "http://127.0.0.1:$2/quorvane.ogg.m3u" | grep -q "^http://$1:$2/quorvane.ogg"
}

# answers PORT: true when something serves HTTP there.
answers() { curl -s --max-time 2 -o /dev/null "http://127.0.0.1:$1/"; [ $? != 7 ]; }

first=1
for signal in HUP INT TERM; do
  port=$(free_port)
  # The first run binds all addresses.
  if [ $first = 1 ]; then run_radio "$signal" "$port" RADIO_BIND=0.0.0.0; else run_radio "$signal" "$port"; fi
  poll_until 10 "run.sh to start (SIG$signal)" grep -q "listen at" "$E2E_DIR/$signal.out"
  if [ $first = 1 ]; then
    [ "$(grep -c "opens the server to the network" "$E2E_DIR/$signal.out")" = 1 ] ||
      fail "no single warning on all addresses: $(cat "$E2E_DIR/$signal.out")"
    grep -q "http://0\.0\.0\.0\|<hostname>0\.0\.0\.0" "$E2E_DIR/$signal.out" "$build/radio/icecast.xml" &&
      fail "0.0.0.0 advertised: $(cat "$E2E_DIR/$signal.out")"
    shown=$(sed -nE 's|.*listen at http://([^:/]+):.*|\1|p' "$E2E_DIR/$signal.out")
    [ -n "$shown" ] && grep -q "<hostname>$shown</hostname>" "$build/radio/icecast.xml" ||
      fail "the page and the server's links give different names: $shown"
    # Asked without a Host line, as the status page does, Icecast gives its own name.
    POLL_EVERY=0.2 poll_until 60 "the playlist to give http://$shown:$port/" playlist_names "$shown" "$port"
    first=0
  fi
  kill -"$signal" "$RUN_PID"
  status=0
  # A station caught in a connection attempt ends once it gives up on it,
  # which takes long in a sanitizer build.
  poll_until 60 "run.sh to stop on SIG$signal" process_ended "$RUN_PID"
  wait "$RUN_PID" || status=$?
  answers "$port" && fail "SIG$signal left the server running on $port: $(cat "$E2E_DIR/$signal.out")"
  [ $status = 0 ] && grep -q "radio: stopped" "$E2E_DIR/$signal.out" ||
    fail "SIG$signal: status $status: $(cat "$E2E_DIR/$signal.out")"
  echo "SIG$signal stopped run.sh and its server"
done

# Icecast 2.4.4 crashes now and then as it starts (SIGSEGV): the script
# starts it again. Here the first start crashes that way.
mkdir -p "$E2E_DIR/crashing"
printf '#!/bin/bash\n[ -e "%s" ] || { touch "%s"; kill -SEGV $$; }\nexec "%s" "$@"\n' \
  "$E2E_DIR/crashing/crashed" "$E2E_DIR/crashing/crashed" "$(command -v icecast2)" >"$E2E_DIR/crashing/icecast2"
chmod 755 "$E2E_DIR/crashing/icecast2"
port=$(free_port)
run_radio crash "$port" PATH="$E2E_DIR/crashing:$PATH"
poll_until 10 "run.sh to start after a crash" grep -q "listen at" "$E2E_DIR/crash.out"
grep -q "radio: icecast2 crashed as it started" "$E2E_DIR/crash.out" ||
  fail "a crash as the server started: $(cat "$E2E_DIR/crash.out")"
kill -TERM "$RUN_PID"
wait "$RUN_PID" || fail "stopping after a crash at the start: $(cat "$E2E_DIR/crash.out")"
answers "$port" && fail "the server started again was left running on $port"
echo "a server that crashed as it started was started again"

# A server that is not its own answers on the port.
port=$(free_port)
start_icecast other "$port"
run_radio taken "$port"
status=0
wait "$RUN_PID" || status=$?
[ $status = 1 ] && grep -q "listens on 127.0.0.1:$port already" "$E2E_DIR/taken.out" &&
  ! grep -q "listen at" "$E2E_DIR/taken.out" || fail "a taken port: status $status: $(cat "$E2E_DIR/taken.out")"

# IPv6 is refused clearly.
run_radio ipv6 "$(free_port)" RADIO_BIND=::1
status=0
wait "$RUN_PID" || status=$?
[ $status = 2 ] && grep -q "IPv6 addresses are not supported" "$E2E_DIR/ipv6.out" ||
  fail "RADIO_BIND=::1: status $status: $(cat "$E2E_DIR/ipv6.out")"

# An unusable secret stops icecast.sh before it writes a configuration.
mkdir -p "$E2E_DIR/bad/secrets"
echo 'bad pass!' >"$E2E_DIR/bad/secrets/source"
status=0
"$RADIO_SERVER_DIR/icecast.sh" "$E2E_DIR/bad" "$(free_port)" 2>"$E2E_DIR/bad.err" || status=$?
[ $status = 1 ] && grep -q "letters and digits only" "$E2E_DIR/bad.err" ||
  fail "a bad secret: status $status: $(cat "$E2E_DIR/bad.err")"
[ -e "$E2E_DIR/bad/icecast.xml" ] && fail "a configuration was written: $(grep -i password "$E2E_DIR/bad/icecast.xml")"
echo "PASS"

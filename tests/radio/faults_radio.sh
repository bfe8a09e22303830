# Faults: a wrong password, a mount already taken or a host name that does
# not resolve is told clearly with status 1, and an address no server could
# take with status 2; a password the server starts refusing later is told as
# such; a server killed in the middle of the stream and started again is
# found again, and a listener hears the live song within seconds, not stale
# sound; SIGTERM and SIGINT stop the station cleanly.
source "$(dirname "$0")/radio_lib.sh"

port=$(free_port)
start_icecast server "$port"

# Wrong password, from the environment this time.
set +e
QUORVANE_SOURCE_PASSWORD=not-the-password timeout 30 "$QV_TOOL" stream --data "$QV_DATA" \
  --server "icecast://127.0.0.1:$port/wrong.ogg" 2>"$E2E_DIR/wrong.err"
status=$?
set -e
[ $status = 1 ] || fail "a wrong password ended with status $status: $(cat "$E2E_DIR/wrong.err")"
grep -q "refused the source login for mount /wrong.ogg.*check the source password and the mount" \
  "$E2E_DIR/wrong.err" || fail "no clear message for a wrong password: $(cat "$E2E_DIR/wrong.err")"

# No password at all is a usage error, as the manual says.
set +e
env -u QUORVANE_SOURCE_PASSWORD "$QV_TOOL" stream --data "$QV_DATA" \
  --server "icecast://127.0.0.1:$port/x.ogg" 2>"$E2E_DIR/nopassword.err"
status=$?
set -e
[ $status = 2 ] && grep -q "no source password" "$E2E_DIR/nopassword.err" ||
  fail "no password ended with status $status: $(cat "$E2E_DIR/nopassword.err")"

# Addresses that can never work end at once with what is wrong, not in a
# loop of "cannot reach ... yet".
long_host=$(printf 'a%.0s' $(seq 300))
while IFS='|' read -r expected url said; do
  set +e
  timeout 30 "$QV_TOOL" stream --data "$QV_DATA" --server "$url" \
    --password-file "$E2E_DIR/server/secrets/source" 2>"$E2E_DIR/address.err"
  status=$?
  set -e
  [ $status = "$expected" ] && grep -q "$said" "$E2E_DIR/address.err" ||
    fail "$url ended with status $status: $(cat "$E2E_DIR/address.err")"
done <<EOF2
1|icecast://no-such-host.invalid:$port/x.ogg|the host name no-such-host.invalid does not resolve
2|icecast://127.0.0.1:$port/../x.ogg|holds a . or .. step
2|icecast://$long_host:$port/x.ogg|is not a host name
2|icecast://[::1]:$port/x.ogg|IPv6 addresses .* are not supported
EOF2

# A password the server starts refusing after a restart is told as that, and
# the station keeps trying without reporting late pieces it never sent.
start_icecast changing "$(free_port)"
changing_port=$(sed -nE 's|.*<port>([0-9]+)</port>.*|\1|p' "$E2E_DIR/changing/icecast.xml" | head -1)
start_station refusedlater changing "$changing_port" /later.ogg --codec opus
wait_for_join refusedlater >/dev/null
for _ in $(seq 100); do
  [ "$(curl -s --max-time 2 "http://127.0.0.1:$changing_port/later.ogg" | head -c 4096 | wc -c)" = 4096 ] && break
  sleep 0.1
done
kill -9 "$ICECAST_PID_changing"
wait "$ICECAST_PID_changing" 2>/dev/null || true
sed -i -E 's|<source-password>[^<]*</source-password>|<source-password>changed0</source-password>|' \
  "$E2E_DIR/changing/icecast.xml"
run_icecast changing "$changing_port"
for _ in $(seq 100); do
  grep -q "refused the source login for mount /later.ogg" "$E2E_DIR/refusedlater.log" && break
  sleep 0.1
done
grep -q "cannot reach the server: the server at 127.0.0.1:$changing_port refused the source login for mount /later.ogg: check the source password" \
  "$E2E_DIR/refusedlater.log" || fail "a later refusal was not told as one: $(cat "$E2E_DIR/refusedlater.log")"
sleep 5
kill -0 "$STATION_PID_refusedlater" || fail "the station stopped at a later refusal"
[ "$(grep -c "refused the source login" "$E2E_DIR/refusedlater.log")" = 1 ] ||
  fail "the refusal was told more than once: $(cat "$E2E_DIR/refusedlater.log")"
awk '/lost the server/ { away = 1 } /connected again/ { away = 0 } away && /held up|late:/ { found = 1 }
  END { exit found }' "$E2E_DIR/refusedlater.log" ||
  fail "late pieces reported while nothing was sent: $(cat "$E2E_DIR/refusedlater.log")"
kill -TERM "$STATION_PID_refusedlater"

# The station that stays, and one more for the same mount.
start_station station server "$port" /live.ogg --codec flac
start=$(wait_for_join station)
set +e
timeout 30 "$QV_TOOL" stream --data "$QV_DATA" --server "icecast://127.0.0.1:$port/live.ogg" \
  --password-file "$E2E_DIR/server/secrets/source" 2>"$E2E_DIR/taken.err"
status=$?
set -e
[ $status = 1 ] && grep -q "refused the source login for mount /live.ogg" "$E2E_DIR/taken.err" ||
  fail "a mount in use ended with status $status: $(cat "$E2E_DIR/taken.err")"

# The server dies and comes back three seconds later on the same port.
sleep 3
kill -9 "$ICECAST_PID_server"
wait "$ICECAST_PID_server" 2>/dev/null || true
sleep 3
kill -0 "$STATION_PID_station" || fail "the station ended with its server: $(cat "$E2E_DIR/station.log")"
restarted=$(date +%s.%N)
run_icecast server "$port"
heard=""
for _ in $(seq 150); do
  if [ "$(curl -s --max-time 2 "http://127.0.0.1:$port/live.ogg" | head -c 8192 | wc -c)" = 8192 ]; then
    heard=$(date +%s.%N)
    break
  fi
  sleep 0.1
done
[ -n "$heard" ] || fail "no sound on the mount 15 s after the restart: $(cat "$E2E_DIR/station.log")"
awk -v a="$restarted" -v b="$heard" 'BEGIN { printf "sound on the mount %.1f s after the server came back\n", b - a }'
grep -q "lost the server\|cannot reach the server" "$E2E_DIR/station.log" || fail "the loss went unreported"
grep -q "connected again after" "$E2E_DIR/station.log" || fail "no reconnection reported"
awk -v a="$restarted" -v b="$heard" 'BEGIN { exit !(b - a <= 8) }' || fail "the station came back too late"

# What the listener hears is the live song, not what was made while the
# server was away.
listen "$port" /live.ogg 6 "$E2E_DIR/after.raw" >"$E2E_DIR/after.live"
live=$(cat "$E2E_DIR/after.live")
render_from "$start" $(( live / 176400 + 1 - start + 1 + 3 )) "$E2E_DIR/render.raw"
line=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/after.raw" "$live")
echo "after the restart: $line"
[ "$(field differing "$line")" = 0 ] || fail "the sound after the restart differs from the render"
behind=$(( live - (start - 1) * 176400 - $(field lag "$line") ))
awk -v b=$behind 'BEGIN { printf "the listener starts %.2f s behind the live position\n", b / 44100 }'
[ ${behind#-} -le 132300 ] || fail "the listener heard sound $behind frames from the live position"

# Clean stops.
kill -TERM "$STATION_PID_station"
for _ in $(seq 50); do kill -0 "$STATION_PID_station" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$STATION_PID_station" || status=$?
[ $status = 0 ] && grep -q "stopped" "$E2E_DIR/station.log" ||
  fail "SIGTERM: status $status: $(tail -3 "$E2E_DIR/station.log")"
start_station interrupted server "$port" /other.ogg --codec opus
wait_for_join interrupted >/dev/null
kill -INT "$STATION_PID_interrupted"
for _ in $(seq 50); do kill -0 "$STATION_PID_interrupted" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$STATION_PID_interrupted" || status=$?
[ $status = 0 ] && grep -q "stopped" "$E2E_DIR/interrupted.log" ||
  fail "SIGINT: status $status: $(tail -3 "$E2E_DIR/interrupted.log")"
grep -h "(No error)" "$E2E_DIR"/*.log "$E2E_DIR"/*.err && fail "a failure told as \"(No error)\""
echo "PASS"

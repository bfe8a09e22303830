# Faults: a wrong password, a mount already taken, a server with no room for
# another source or a host name that does not resolve is told clearly with
# status 1, and an address no server could take with status 2; a password the
# server starts refusing later is told as such; a title request to a frozen
# server does not hold the station up; a server killed in the middle of the
# stream and started again is found again, and a listener hears the live song
# within seconds, not stale sound; SIGTERM and SIGINT stop the station cleanly.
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

# A server at its limit of sources is told as full, not as a wrong password.
full_port=$(free_port)
RADIO_SOURCES=1 start_icecast full "$full_port"
start_station first full "$full_port" /one.ogg --codec opus
on_air() { [ "$(curl -s --max-time 2 "http://127.0.0.1:$1$2" | head -c 4096 | wc -c)" = 4096 ]; }
poll_until 60 "/one.ogg on the air" on_air "$full_port" /one.ogg
set +e
timeout 30 "$QV_TOOL" stream --data "$QV_DATA" --server "icecast://127.0.0.1:$full_port/two.ogg" \
  --password-file "$E2E_DIR/full/secrets/source" 2>"$E2E_DIR/full.err"
status=$?
set -e
[ $status = 1 ] &&
  grep -q "the server at 127.0.0.1:$full_port has no room for another source.*mount /two.ogg" \
    "$E2E_DIR/full.err" ||
  fail "a second mount on a full server ended with status $status: $(cat "$E2E_DIR/full.err")"
kill -TERM "$STATION_PID_first"

# A title request to a frozen server does not hold the station up: an MP3
# mount slow enough that its server's kernel takes all it is sent for many
# seconds stays on time through a freeze of 10 s.
titled_port=$(free_port)
start_icecast frozen "$titled_port"
start_station titled frozen "$titled_port" /titled.mp3 --codec mp3 --bitrate 32
poll_until 60 "/titled.mp3 on the air" on_air "$titled_port" /titled.mp3
kill -STOP "$ICECAST_PID_frozen"
sleep 10  # the freeze
kill -CONT "$ICECAST_PID_frozen"
grep -q "did not take the title (no answer within" "$E2E_DIR/titled.log" ||
  fail "no title was sent to the frozen server: $(cat "$E2E_DIR/titled.log")"
# Held up, the thread would send its next piece as late as the freeze is long.
awk '/late:/ && $0 ~ /ready [0-9]+ ms/ { sub(/.*ready /, ""); if ($1 + 0 >= 2000) found = 1 }
  END { exit found }' "$E2E_DIR/titled.log" ||
  fail "a title request to the frozen server held the station up: $(cat "$E2E_DIR/titled.log")"
kill -TERM "$STATION_PID_titled"

# A password the server starts refusing after a restart is told as that, and
# the station keeps trying without reporting late pieces it never sent.
start_icecast changing "$(free_port)"
changing_port=$(sed -nE 's|.*<port>([0-9]+)</port>.*|\1|p' "$E2E_DIR/changing/icecast.xml" | head -1)
start_station refusedlater changing "$changing_port" /later.ogg --codec opus
wait_for_join refusedlater >/dev/null
poll_until 10 "sound on /later.ogg" mount_gives "$changing_port" /later.ogg 4096
kill -9 "$ICECAST_PID_changing"
wait "$ICECAST_PID_changing" 2>/dev/null || true
sed -i -E 's|<source-password>[^<]*</source-password>|<source-password>changed0</source-password>|' \
  "$E2E_DIR/changing/icecast.xml"
run_icecast changing "$changing_port"
poll_until 10 "the refusal of /later.ogg to be told" \
  log_says refusedlater "refused the source login for mount /later.ogg"
grep -q "cannot reach the server: the server at 127.0.0.1:$changing_port refused the source login for mount /later.ogg: check the source password" \
  "$E2E_DIR/refusedlater.log" || fail "a later refusal was not told as one: $(cat "$E2E_DIR/refusedlater.log")"
# What must not happen, while the station goes on trying: the server refuses
# six more of its logins (libshout tries three ways at each attempt).
refused=$(refused_logins changing /later.ogg)
poll_until 60 "the station to go on trying /later.ogg" \
  refused_at_least changing /later.ogg $((refused + 6))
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

# The server dies in the middle of the stream and comes back three seconds
# later on the same port.
poll_until 30 "the server to hold a burst of /live.ogg" holds_burst station server "$port" 1
kill -9 "$ICECAST_PID_server"
wait "$ICECAST_PID_server" 2>/dev/null || true
sleep 3  # the server away
kill -0 "$STATION_PID_station" || fail "the station ended with its server: $(cat "$E2E_DIR/station.log")"
restarted=$(date +%s.%N)
run_icecast server "$port"
poll_until 15 "sound on the mount after the restart" mount_gives "$port" /live.ogg 8192
heard=$(date +%s.%N)
awk -v a="$restarted" -v b="$heard" 'BEGIN { printf "sound on the mount %.1f s after the server came back\n", b - a }'
grep -q "lost the server\|cannot reach the server" "$E2E_DIR/station.log" || fail "the loss went unreported"
grep -q "connected again after" "$E2E_DIR/station.log" || fail "no reconnection reported"
awk -v a="$restarted" -v b="$heard" 'BEGIN { exit !(b - a <= 8) }' || fail "the station came back too late"

# What the listener hears is the live song, not what was made while the
# server was away.
listen "$port" /live.ogg 6 "$E2E_DIR/after.raw" >"$E2E_DIR/after.live"
live=$(cat "$E2E_DIR/after.live")
render_from "$start" $(( live / QV_MEASURE_FRAMES + 1 - start + 1 + 3 )) "$E2E_DIR/render.raw"
line=$(match "$start" "$E2E_DIR/render.raw" "$E2E_DIR/after.raw" "$live")
echo "after the restart: $line"
[ "$(field differing "$line")" = 0 ] || fail "the sound after the restart differs from the render"
behind=$(( live - (start - 1) * QV_MEASURE_FRAMES - $(field lag "$line") ))
awk -v b=$behind -v r=$QV_RATE 'BEGIN { printf "the listener starts %.2f s behind the live position\n", b / r }'
[ ${behind#-} -le $((3 * QV_RATE)) ] || fail "the listener heard sound $behind frames from the live position"

# Clean stops.
kill -TERM "$STATION_PID_station"
poll_until 5 "the station to stop on SIGTERM" process_ended "$STATION_PID_station"
status=0
wait "$STATION_PID_station" || status=$?
[ $status = 0 ] && grep -q "stopped" "$E2E_DIR/station.log" ||
  fail "SIGTERM: status $status: $(tail -3 "$E2E_DIR/station.log")"
start_station interrupted server "$port" /other.ogg --codec opus
wait_for_join interrupted >/dev/null
kill -INT "$STATION_PID_interrupted"
poll_until 5 "the station to stop on SIGINT" process_ended "$STATION_PID_interrupted"
status=0
wait "$STATION_PID_interrupted" || status=$?
[ $status = 0 ] && grep -q "stopped" "$E2E_DIR/interrupted.log" ||
  fail "SIGINT: status $status: $(tail -3 "$E2E_DIR/interrupted.log")"
grep -h "(No error)" "$E2E_DIR"/*.log "$E2E_DIR"/*.err && fail "a failure told as \"(No error)\""
echo "PASS"

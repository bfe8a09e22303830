#!/usr/bin/env bash
# `make radio`: a local Icecast and the live station on it, until Ctrl-C.
#
#   radio/server/run.sh BUILD_DIR
#
# RADIO_PORT (8000) and RADIO_BIND (127.0.0.1; 0.0.0.0 opens it to the
# network) choose where Icecast listens; RADIO_LISTENERS (1000) and
# RADIO_SOURCES (8) bound its clients and its mounts (see icecast.sh). The
# server's directory, with the passwords made on the first run, is
# BUILD_DIR/radio. A station that fails is started again while the server
# stays up. SIGINT, SIGTERM and SIGHUP (the terminal closed) stop the station
# and the server, and the script never leaves its server running.
set -euo pipefail

build=${1:?usage: radio/server/run.sh BUILD_DIR}
port=${RADIO_PORT:-8000}
bind=${RADIO_BIND:-127.0.0.1}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run_dir="$build/radio"

command -v icecast2 >/dev/null || { echo "radio: icecast2 is not installed (make deps)" >&2; exit 1; }
RADIO_DATA="$build/data" "$here/icecast.sh" "$run_dir" "$port" "$bind"
local_address=$([ "$bind" = 0.0.0.0 ] && echo 127.0.0.1 || echo "$bind")
# The address the server's links give, made by icecast.sh.
shown=$(sed -nE 's|.*<hostname>([^<]*)</hostname>.*|\1|p' "$run_dir/icecast.xml")

# Anything that answers on the port already (an icecast2 left over, say)
# would be taken for this script's own server.
curl -s --max-time 2 -o /dev/null "http://$local_address:$port/" && taken=1 || taken=$?
if [ "$taken" != 7 ]; then
  echo "radio: something listens on $local_address:$port already (an icecast2 left running?);" \
    "stop it or set RADIO_PORT" >&2
  exit 1
fi

ICECAST_PID=""
station_pid=""
station_began=0
pause_pid=""
# stop STATUS: ends the station, then the server, whatever either says.
stop() {
  set +e
  trap - INT TERM HUP EXIT
  [ -z "$pause_pid" ] || kill -TERM "$pause_pid" 2>/dev/null
  if [ -n "$station_pid" ]; then kill -TERM "$station_pid" 2>/dev/null; wait "$station_pid" 2>/dev/null; fi
  if [ -n "$ICECAST_PID" ]; then kill -TERM "$ICECAST_PID" 2>/dev/null; wait "$ICECAST_PID" 2>/dev/null; fi
  echo "radio: stopped"
  exit "$1"
}
trap 'stop 0' INT TERM HUP
trap 'stop $?' EXIT

source "$here/icecast_lib.sh"
icecast_start "$run_dir" "$local_address" "$port" "$run_dir/icecast.out" 2> >(sed -u 's/^/radio: /' >&2) ||
  exit 1

# start_station: the live station, in the background; sets station_pid.
start_station() {
  "$build/tools/quorvane-tool" stream --data "$build/data" \
    --password-file "$run_dir/secrets/source" \
    --server "icecast://$local_address:$port/quorvane.ogg" \
    --server "icecast://$local_address:$port/quorvane.mp3" --codec mp3 &
  station_pid=$!
  station_began=$SECONDS
  echo "radio: the station started as process $station_pid"
}

# how_it_ended STATUS: a status in words.
how_it_ended() {
  if [ "$1" -gt 128 ]; then echo "was killed by SIG$(kill -l $(($1 - 128)))"; else echo "ended with status $1"; fi
}

start_station
echo "radio: listen at http://$shown:$port/listen.html"
echo "radio: the streams are http://$shown:$port/quorvane.ogg (Ogg Vorbis) and" \
  "http://$shown:$port/quorvane.mp3 (MP3); Ctrl-C stops the station and the server"

# The server stays up for its listeners while the station is started again
# after a failure: at once after a long run, else after a pause that doubles
# up to half a minute. A usage error (status 2) would only fail again. The
# server's end ends the script, with its status.
readonly LONG_RUN_SECONDS=60 LONGEST_PAUSE_SECONDS=30
pause=1
while :; do
  status=0
  ended=""
  wait -n -p ended "$ICECAST_PID" "$station_pid" || status=$?
  if [ "$ended" = "$ICECAST_PID" ]; then
    ICECAST_PID=""
    echo "radio: icecast2 $(how_it_ended "$status"); see $run_dir/log/error.log" >&2
    stop "$((status == 0 ? 1 : status))"
  fi
  station_pid=""
  [ "$status" != 2 ] || { echo "radio: the station refused its options" >&2; stop 2; }
  [ $((SECONDS - station_began)) -lt $LONG_RUN_SECONDS ] || pause=1
  echo "radio: the station $(how_it_ended "$status"); starting it again in $pause s" >&2
  sleep "$pause" &
  pause_pid=$!
  wait -n "$ICECAST_PID" "$pause_pid" || true
  pause_pid=""
  kill -0 "$ICECAST_PID" 2>/dev/null || continue
  start_station
  pause=$((pause * 2 > LONGEST_PAUSE_SECONDS ? LONGEST_PAUSE_SECONDS : pause * 2))
done

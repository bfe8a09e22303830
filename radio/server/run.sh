#!/usr/bin/env bash
# `make radio`: a local Icecast and the live station on it, until Ctrl-C.
#
#   radio/server/run.sh BUILD_DIR
#
# RADIO_PORT (8000) and RADIO_BIND (127.0.0.1; 0.0.0.0 opens it to the
# network) choose where Icecast listens; RADIO_LISTENERS (1000) and
# RADIO_SOURCES (8) bound its clients and its mounts (see icecast.sh). The server's directory, with the
# passwords made on the first run, is BUILD_DIR/radio. SIGINT, SIGTERM and
# SIGHUP (the terminal closed) stop the station and the server, and the
# script never leaves its server running.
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
# stop STATUS: ends the station, then the server, whatever either says.
stop() {
  set +e
  trap - INT TERM HUP EXIT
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

"$build/tools/quorvane-tool" stream --data "$build/data" \
  --password-file "$run_dir/secrets/source" \
  --server "icecast://$local_address:$port/quorvane.ogg" \
  --server "icecast://$local_address:$port/quorvane.mp3" --codec mp3 &
station_pid=$!

echo "radio: listen at http://$shown:$port/listen.html"
echo "radio: the streams are http://$shown:$port/quorvane.ogg (Ogg Vorbis) and" \
  "http://$shown:$port/quorvane.mp3 (MP3); Ctrl-C stops the station and the server"
# Whichever ends first ends both; its status is the script's.
status=0
wait -n "$ICECAST_PID" "$station_pid" || status=$?
stop "$status"

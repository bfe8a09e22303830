#!/usr/bin/env bash
# `make radio`: a local Icecast and the live station on it, until Ctrl-C.
#
#   radio/server/run.sh BUILD_DIR
#
# RADIO_PORT (8000) and RADIO_BIND (127.0.0.1; 0.0.0.0 opens it to the
# network) choose where Icecast listens. The server's directory, with the
# passwords made on the first run, is BUILD_DIR/radio.
set -euo pipefail

build=${1:?usage: radio/server/run.sh BUILD_DIR}
port=${RADIO_PORT:-8000}
bind=${RADIO_BIND:-127.0.0.1}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run_dir="$build/radio"

command -v icecast2 >/dev/null || { echo "radio: icecast2 is not installed (make deps)" >&2; exit 1; }
"$here/icecast.sh" "$run_dir" "$port" "$bind"

icecast_pid=""
station_pid=""
stop() {
  trap - INT TERM EXIT
  [ -n "$station_pid" ] && kill -TERM "$station_pid" 2>/dev/null && wait "$station_pid" 2>/dev/null
  [ -n "$icecast_pid" ] && kill -TERM "$icecast_pid" 2>/dev/null && wait "$icecast_pid" 2>/dev/null
  echo "radio: stopped"
}
trap stop INT TERM EXIT

icecast2 -c "$run_dir/icecast.xml" >"$run_dir/icecast.out" 2>&1 &
icecast_pid=$!
local_address=$([ "$bind" = 0.0.0.0 ] && echo 127.0.0.1 || echo "$bind")
for _ in $(seq 100); do
  curl -sf "http://$local_address:$port/status-json.xsl" >/dev/null && break
  kill -0 "$icecast_pid" 2>/dev/null ||
    { echo "radio: icecast2 did not start: $(cat "$run_dir/icecast.out")" >&2; exit 1; }
  sleep 0.1
done

"$build/tools/quorvane-tool" stream --data "$build/data" \
  --server "icecast://$local_address:$port/quorvane.ogg" \
  --password-file "$run_dir/secrets/source" &
station_pid=$!

shown=$local_address
[ "$bind" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | cut -d' ' -f1)
echo "radio: listen at http://${shown:-$local_address}:$port/listen.html"
echo "radio: the stream itself is http://${shown:-$local_address}:$port/quorvane.ogg; Ctrl-C stops both"
wait -n "$icecast_pid" "$station_pid" || true

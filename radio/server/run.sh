#!/usr/bin/env bash
# `make radio`: a local Icecast and the live stations on it, until Ctrl-C.
#
#   radio/server/run.sh BUILD_DIR
#
# RADIO_PORT (8000) and RADIO_BIND (127.0.0.1; 0.0.0.0 opens it to the
# network) choose where Icecast listens; RADIO_LISTENERS (1000) and
# RADIO_SOURCES (8) bound its clients and its mounts (see icecast.sh). The
# server's directory, with the passwords made on the first run, is
# BUILD_DIR/radio. Two stations play: the primary on /quorvane.ogg and
# /quorvane.mp3, and a stand-in on /quorvane-standin.ogg and
# /quorvane-standin.mp3, which Icecast moves the listeners to while the
# primary is away (RADIO_STANDIN=0: the primary alone). A station that fails
# is started again while the server stays up. SIGINT, SIGTERM and SIGHUP (the
# terminal closed) stop the stations and the server, and the script never
# leaves its server running.
set -euo pipefail

build=${1:?usage: radio/server/run.sh BUILD_DIR}
port=${RADIO_PORT:-8000}
bind=${RADIO_BIND:-127.0.0.1}
standin=${RADIO_STANDIN:-1}
[[ $standin == [01] ]] || { echo "radio: RADIO_STANDIN is 1 (a stand-in) or 0 (none), not '$standin'" >&2; exit 2; }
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
supervisors=()
# stop STATUS: ends the stations, then the server, whatever either says.
stop() {
  set +e
  trap - INT TERM HUP EXIT
  local supervisor
  for supervisor in "${supervisors[@]}"; do kill -TERM "$supervisor" 2>/dev/null; done
  for supervisor in "${supervisors[@]}"; do wait "$supervisor" 2>/dev/null; done
  if [ -n "$ICECAST_PID" ]; then kill -TERM "$ICECAST_PID" 2>/dev/null; wait "$ICECAST_PID" 2>/dev/null; fi
  echo "radio: stopped"
  exit "$1"
}
trap 'stop 0' INT TERM HUP
trap 'stop $?' EXIT

source "$here/icecast_lib.sh"
icecast_start "$run_dir" "$local_address" "$port" "$run_dir/icecast.out" 2> >(sed -u 's/^/radio: /' >&2) ||
  exit 1

# how_it_ended STATUS: a status in words.
how_it_ended() {
  if [ "$1" -gt 128 ]; then echo "was killed by SIG$(kill -l $(($1 - 128)))"; else echo "ended with status $1"; fi
}

# supervise NAME SUFFIX: keeps a station on the mounts /quorvane$SUFFIX.ogg
# and /quorvane$SUFFIX.mp3 on the air, in the background. A station that
# fails is started again: at once after a long run, else after a pause that
# doubles up to half a minute. A usage error (status 2) would only fail
# again: the supervisor then ends with it. SIGTERM ends the station and the
# supervisor.
readonly LONG_RUN_SECONDS=60 LONGEST_PAUSE_SECONDS=30
supervise() {
  local name=$1 suffix=$2 station="" pause=1 began status
  trap '[ -z "$station" ] || { kill -TERM "$station" 2>/dev/null; wait "$station" 2>/dev/null; }; exit 0' TERM
  trap - INT HUP EXIT
  while :; do
    "$build/tools/quorvane-tool" stream --data "$build/data" \
      --password-file "$run_dir/secrets/source" \
      --server "icecast://$local_address:$port/quorvane$suffix.ogg" \
      --server "icecast://$local_address:$port/quorvane$suffix.mp3" --codec mp3 &
    station=$!
    began=$SECONDS
    echo "radio: the $name started as process $station"
    status=0
    wait "$station" || status=$?
    station=""
    [ "$status" != 2 ] || { echo "radio: the $name refused its options" >&2; exit 2; }
    [ $((SECONDS - began)) -lt $LONG_RUN_SECONDS ] || pause=1
    echo "radio: the $name $(how_it_ended "$status"); starting it again in $pause s" >&2
    sleep "$pause" &
    wait $! || true
    pause=$((pause * 2 > LONGEST_PAUSE_SECONDS ? LONGEST_PAUSE_SECONDS : pause * 2))
  done
}

# The primary station feeds the public mounts, the stand-in their stand-in
# mounts, which Icecast moves the listeners to while the primary is away.
supervise station "" &
supervisors+=($!)
if [ "$standin" = 1 ]; then
  supervise stand-in -standin &
  supervisors+=($!)
fi
echo "radio: listen at http://$shown:$port/listen.html"
echo "radio: the streams are http://$shown:$port/quorvane.ogg (Ogg Vorbis) and" \
  "http://$shown:$port/quorvane.mp3 (MP3); Ctrl-C stops the stations and the server"

# The server stays up for its listeners while a station is started again;
# its end ends the script, with its status, and so does a station that
# refused its options.
status=0
ended=""
wait -n -p ended "$ICECAST_PID" "${supervisors[@]}" || status=$?
if [ "$ended" = "$ICECAST_PID" ]; then
  ICECAST_PID=""
  echo "radio: icecast2 $(how_it_ended "$status"); see $run_dir/log/error.log" >&2
  stop "$((status == 0 ? 1 : status))"
fi
stop "$status"

# Shared by the radio tests: real icecast2 servers on free ports of
# 127.0.0.1, the real streamer, ffmpeg as the listener. Every server and
# station a test starts is registered with lib.sh, which ends it by its
# process id when the test ends; their logs are what a failure prints.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

RADIO_SERVER_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../radio/server" && pwd)
QV_RADIO_MATCH="$QV_BUILD/tests/radio_match"
source "$RADIO_SERVER_DIR/icecast_lib.sh"
# Icecast started as root runs as nobody, who must reach its log directory.
[ "$(id -u)" = 0 ] && chmod 711 "$E2E_DIR"

# free_port: a TCP port no socket uses at 127.0.0.1 now.
free_port() {
  local port
  for _ in $(seq 50); do
    # Below the kernel's range for outgoing connections, whose local ports
    # a server could not bind either.
    port=$((20000 + RANDOM % 12000))
    ss -Htan "sport = :$port" | grep -q . || { echo "$port"; return 0; }
  done
  fail "no free port found"
}

# radio_build: a build directory for radio/server/run.sh, this build's tools
# and data by links; prints its path.
radio_build() {
  local build="$E2E_DIR/build"
  if [ ! -d "$build" ]; then
    mkdir -p "$build"
    ln -s "$QV_BUILD/tools" "$build/tools"
    ln -s "$(cd "$QV_DATA" && pwd)" "$build/data"
  fi
  echo "$build"
}

# run.sh stops its own server and stations on SIGTERM; SIGKILL would leave
# them running. So each run.sh a test starts (run_script_started PID) gets
# SIGTERM when the test ends, and SIGKILL only if it has not ended 20 s later.
RUN_SCRIPTS=()
run_script_started() { RUN_SCRIPTS+=("$1"); }
stop_run_scripts() {
  local pid
  kill_own TERM "${RUN_SCRIPTS[@]}"
  for pid in "${RUN_SCRIPTS[@]}"; do
    for _ in $(seq 200); do own_child "$pid" || break; sleep 0.1; done
    kill_own KILL "$pid"
  done
}
on_exit stop_run_scripts

# run_radio NAME PORT [VARIABLE=VALUE...]: `make radio`'s script on PORT in
# the background, its output in NAME.out, its stop signals at their defaults
# (a background job of a script ignores SIGINT); sets RUN_PID.
run_radio() {
  local name=$1 port=$2 build
  shift 2
  build=$(radio_build)
  env RADIO_PORT="$port" "$@" env --default-signal=INT,HUP,TERM \
    "$RADIO_SERVER_DIR/run.sh" "$build" >"$E2E_DIR/$name.out" 2>&1 &
  RUN_PID=$!
  run_script_started "$RUN_PID"
  log_file "$E2E_DIR/$name.out"
}

# start_sound_server: a PulseAudio server with a sink that plays nowhere, for
# the browsers, which expect one as on a desktop; PULSE_SERVER points at it.
start_sound_server() {
  local dir="$E2E_DIR/pulse"
  mkdir -p "$dir"
  env HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" pulseaudio --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=false -n --load="module-null-sink sink_name=nowhere" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" >"$dir/log" 2>&1 &
  own_process $!
  export PULSE_SERVER="unix:$dir/native"
  poll_until 20 "the sound server to listen (its log: $dir/log)" test -S "$dir/native"
}

# start_icecast NAME PORT [RELAY_SOURCE]: a server in $E2E_DIR/NAME, waited for
# until its status answers. Sets ICECAST_PID_<NAME>.
start_icecast() {
  local name=$1 port=$2 relay=${3:-}
  RADIO_DATA="$QV_DATA" "$RADIO_SERVER_DIR/icecast.sh" "$E2E_DIR/$name" "$port" 127.0.0.1 $relay ||
    fail "icecast.sh failed"
  run_icecast "$name" "$port"
}

# run_icecast NAME PORT: the server already made in $E2E_DIR/NAME started
# (again), waited for until its status answers. Sets ICECAST_PID_<NAME>.
run_icecast() {
  local name=$1 port=$2 started=1
  log_file "$E2E_DIR/$name.out" "$E2E_DIR/$name/log/error.log"
  icecast_start "$E2E_DIR/$name" 127.0.0.1 "$port" "$E2E_DIR/$name.out" || started=0
  own_process "$ICECAST_PID"
  printf -v "ICECAST_PID_$name" %s "$ICECAST_PID"
  [ $started = 1 ] || fail "icecast $name did not start on port $port"
}

# start_station NAME SERVER_DIR PORT MOUNT [OPTIONS...]: the streamer, its
# password from the server's secrets, its messages in $E2E_DIR/NAME.log.
# Sets STATION_PID_<NAME>.
start_station() {
  local name=$1 server=$2 port=$3 mount=$4
  shift 4
  "$QV_TOOL" stream --data "$QV_DATA" --server "icecast://127.0.0.1:$port$mount" \
    --password-file "$E2E_DIR/$server/secrets/source" "$@" >"$E2E_DIR/$name.log" 2>&1 &
  local pid=$!
  own_process "$pid"
  log_file "$E2E_DIR/$name.log"
  printf -v "STATION_PID_$name" %s "$pid"
}

# wait_for_join NAME [SECONDS]: until the station has joined the song; prints
# the measure its song started at.
wait_for_join() {
  poll_until "${2:-90}" "station $1 to join the song" log_says "$1" "the song started at measure"
  grep -m1 "the song started at measure" "$E2E_DIR/$1.log" |
    sed -E 's/.*started at measure ([0-9]+);.*/\1/'
}

# log_says NAME TEXT: station NAME's log holds TEXT.
log_says() { grep -q -- "$2" "$E2E_DIR/$1.log" 2>/dev/null; }
# log_says_times NAME COUNT TEXT: station NAME's log holds TEXT on COUNT
# lines or more.
log_says_times() { [ "$(grep -c -- "$3" "$E2E_DIR/$1.log" 2>/dev/null)" -ge "$2" ]; }

# mount_gives PORT MOUNT BYTES: a listener of the mount gets BYTES at once.
mount_gives() {
  [ "$(curl -s --max-time 2 "http://127.0.0.1:$1$2" | head -c "$3" | wc -c)" = "$3" ]
}

# server_took NAME PORT: the bytes the server's kernel has acknowledged on
# each connection station NAME holds to PORT, one a line.
server_took() {
  local pid="STATION_PID_$1"
  ss -Htinp state established "( dport = :$2 )" |
    awk -v pid="pid=${!pid}," '/users:/ { ours = index($0, pid) > 0; next }
      ours { sub(/.*bytes_acked:/, ""); print $1 + 0; ours = 0 }'
}

# burst_of SERVER: the bytes the server SERVER gives a new listener at once.
burst_of() { sed -nE 's|.*<burst-size>([0-9]+)</burst-size>.*|\1|p' "$E2E_DIR/$1/icecast.xml"; }

# holds_burst NAME SERVER PORT MOUNTS: the server SERVER has taken more than
# its burst on each of the MOUNTS mounts station NAME feeds, so a new
# listener starts with a full one. The login and the codec's header pages,
# which Icecast keeps apart from the burst, stay well under the 8 KiB added.
holds_burst() {
  local name=$1 port=$3 mounts=$4 burst taken
  burst=$(burst_of "$2")
  taken=$(server_took "$name" "$port" | sort -n | tr '\n' ' ')
  POLL_SEEN="bytes taken on each mount: ${taken:-none}, a burst $burst"
  [ "$(wc -w <<<"$taken")" -ge "$mounts" ] && [ "${taken%% *}" -gt $((burst + 8192)) ]
}

# refused_logins SERVER MOUNT: how many source logins for MOUNT the server
# SERVER has refused for their password.
refused_logins() {
  grep -c -F "Source ($2) attempted to login with invalid or missing password" \
    "$E2E_DIR/$1/log/error.log" 2>/dev/null || true
}
# refused_at_least SERVER MOUNT COUNT: SERVER has refused COUNT such logins.
refused_at_least() {
  POLL_SEEN="$(refused_logins "$1" "$2") refused"
  [ "${POLL_SEEN% *}" -ge "$3" ]
}

# listeners_on PORT MOUNT: how many listeners the server counts on the mount.
listeners_on() {
  curl -s "http://127.0.0.1:$1/status-json.xsl" | node -e '
    let text = ""; process.stdin.on("data", d => text += d).on("end", () => {
      let sources = (JSON.parse(text).icestats || {}).source || [];
      if (!Array.isArray(sources)) sources = [sources];
      const source = sources.find(s => new URL(s.listenurl).pathname === process.argv[1]);
      console.log(source ? source.listeners : 0);
    });' "$2"
}

# heard SECONDS FILE...: each listener's FILE holds SECONDS of the song's
# sound.
heard() {
  local seconds=$1 file
  shift
  POLL_SEEN=""
  for file in "$@"; do POLL_SEEN+="${file##*/} $(file_size "$file") bytes; "; done
  for file in "$@"; do
    [ "$(file_size "$file")" -ge $((seconds * QV_SECOND_BYTES)) ] || return 1
  done
}

# title PORT MOUNT: the title Icecast shows for the mount (empty for none).
title() {
  curl -s "http://127.0.0.1:$1/status-json.xsl" | node -e '
    let text = ""; process.stdin.on("data", d => text += d).on("end", () => {
      let sources = (JSON.parse(text).icestats || {}).source || [];
      if (!Array.isArray(sources)) sources = [sources];
      const source = sources.find(s => (s.listenurl || "").endsWith(process.argv[1]));
      console.log(source && source.title ? source.title : "");
    });' "$2"
}

# live_frame: frames from the start of measure 1 to now.
live_frame() {
  local measure seconds milliseconds
  read -r _ measure _ seconds _ < <("$QV_TOOL" now)
  milliseconds=$((10#${seconds/./}))
  echo $(((measure - 1) * QV_MEASURE_FRAMES + milliseconds * QV_RATE / 1000))
}

# take_sound SECONDS OUT: SECONDS of the sound on standard input into OUT;
# prints the live frame at the moment its first byte came, the moment the
# player was heard from. On a busy machine a player can take seconds to
# start, so the frame read before it starts would put the listener seconds
# ahead of the live song.
take_sound() {
  local total=$(($1 * QV_SECOND_BYTES))
  head -c 1 >"$2"
  live_frame
  head -c $((total - 1)) >>"$2" || true
}

# listen PORT MOUNT SECONDS OUT: decodes SECONDS of the mount to the song's
# format; prints the live frame at the moment its sound came.
listen() {
  local port=$1 mount=$2 seconds=$3 out=$4
  timeout $((seconds + 20)) ffmpeg -nostdin -loglevel error -i "http://127.0.0.1:$port$mount" \
    -f s16le -ac "$QV_CHANNELS" -ar "$QV_RATE" - 2>"$out.err" | take_sound "$seconds" "$out" || true
}
# listen_gst PORT MOUNT SECONDS OUT: as listen, through GStreamer's playbin,
# the player most desktop players are built on, in real time.
listen_gst() {
  local port=$1 mount=$2 seconds=$3 out=$4
  timeout $((seconds + 20)) gst-launch-1.0 -q playbin "uri=http://127.0.0.1:$port$mount" \
    flags=0x2 audio-sink="audioconvert ! audioresample ! \
      audio/x-raw,format=S16LE,rate=$QV_RATE,channels=$QV_CHANNELS ! fdsink fd=1 sync=true" \
    2>"$out.err" | take_sound "$seconds" "$out" || true
}
# render_from MEASURE COUNT OUT [--clean]: the song from MEASURE, as the
# station renders it (a station with a lossy mount sends the clean sound).
render_from() {
  "$QV_TOOL" render --data "$QV_DATA" --start "$1" --measures "$2" --out "$3" "${@:4}" ||
    fail "render from $1 failed"
}

# match RENDER_START RENDER HEARD LIVE_FRAME: radio_match's line for HEARD
# inside RENDER, looked for within 8 s of the live frame.
match() {
  local start=$1 render=$2 heard=$3 live=$4 center reach=$((8 * QV_RATE))
  center=$((live - (start - 1) * QV_MEASURE_FRAMES))
  "$QV_RADIO_MATCH" "$render" "$heard" $((center > reach ? center - reach : 0)) $((center + reach)) ||
    fail "${heard##*/} was not found in the render"
}

# place_start SECONDS START RENDER HEARD LIVE: as match, from HEARD's first
# SECONDS alone, heard before anything the test does moves the song. Over a
# whole listen with a skip in it the longer stretch sets the place, and
# where the music repeats itself every half measure a place two seconds off
# fits that stretch best; the jumps are then counted from the wrong place.
place_start() {
  local seconds=$1 start=$2 render=$3 heard=$4 live=$5
  head -c $((seconds * QV_SECOND_BYTES)) "$heard" >"$heard.start"
  match "$start" "$render" "$heard.start" "$live"
}

# lost_or_skipped WHO LINE: fails for a listener WHO whose seconds, in
# radio_match's LINE, move against each other: the station's own account
# of measures it sent late and skipped past to the clock, when it has one,
# tells that case from frames lost or repeated on the way.
lost_or_skipped() {
  local moved="$1: the seconds move $(field spread "$2") frames against each other (drift $(field drift "$2"))"
  local skips
  skips=$(grep "late:" "$E2E_DIR/station.log" || true)
  [ -z "$skips" ] || fail "$moved: the station skipped ahead to the clock while it was heard: $skips"
  fail "$moved, and the station kept time: frames were lost or repeated"
}

# field NAME LINE: a value from radio_match's line.
field() { sed -E "s/.*\\b$1 ([-0-9.]+).*/\\1/" <<<"$2"; }

# listen_as PLAYER PORT MOUNT SECONDS OUT: as listen (ffmpeg) or listen_gst
# (gst), PLAYER naming which, with the sound timed as it comes: OUT.clock
# holds player_clock.js's line, how long a player playing it in real time
# would have been silent. Prints the live frame at the moment it connected.
listen_as() {
  local player=$1 port=$2 mount=$3 seconds=$4 out=$5 decoder
  case $player in
    ffmpeg) decoder=(ffmpeg -nostdin -loglevel error -i "http://127.0.0.1:$port$mount"
      -f s16le -ac "$QV_CHANNELS" -ar "$QV_RATE" -) ;;
    gst) decoder=(gst-launch-1.0 -q playbin "uri=http://127.0.0.1:$port$mount" flags=0x2
      "audio-sink=audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=$QV_RATE,channels=$QV_CHANNELS ! fdsink fd=1 sync=true") ;;
    *) fail "no player $player" ;;
  esac
  live_frame
  timeout $((seconds + 20)) "${decoder[@]}" 2>"$out.err" |
    node "$(dirname "${BASH_SOURCE[0]}")/player_clock.js" "$out" $((seconds * QV_SECOND_BYTES)) >"$out.clock" || true
}

# stoppable_tool: a path that runs $QV_TOOL in a session of its own, for a
# station a test stops with SIGSTOP: the kernel hangs up on a stopped
# process whose process group is left orphaned, as the test's own group can
# be when one of its listeners ends. The station keeps its process id.
stoppable_tool() {
  local wrapper="$E2E_DIR/stoppable-tool"
  if [ ! -x "$wrapper" ]; then
    printf '#!/bin/sh\nexec setsid %q "$@"\n' "$QV_TOOL" >"$wrapper.new"
    chmod +x "$wrapper.new"
    mv "$wrapper.new" "$wrapper"
  fi
  echo "$wrapper"
}

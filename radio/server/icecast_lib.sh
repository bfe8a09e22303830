# Starting icecast2, shared by `make radio` (run.sh) and the radio tests.
# Source it; it defines icecast_start.
#
# Icecast 2.4.4 can crash as it starts. It binds its port, then starts the
# thread that keeps its statistics, and that thread first sets the counters
# to 0. A connection accepted before then asks to add one to a counter that
# does not exist yet, and the thread reads a null string (SIGSEGV in strlen,
# in the statistics thread). So the first connection waits until the server
# has logged that it started, and a crash before it answers, caused by some
# other early client, say a station that keeps reconnecting, is met with a
# new start.

# icecast_start RUN_DIR ADDRESS PORT OUT: icecast2 with RUN_DIR/icecast.xml in
# the background, its output in OUT, waited for until its status page answers
# at ADDRESS:PORT. Sets ICECAST_PID at every start. Returns 1, the reason on
# standard error, when the server ends or does not answer within 10 s.
icecast_start() {
  local run_dir=$1 address=$2 port=$3 out=$4
  local log="$run_dir/log/error.log" attempt offset status tick started
  for attempt in 1 2 3; do
    offset=$(stat -c %s "$log" 2>/dev/null || echo 0)
    icecast2 -c "$run_dir/icecast.xml" >"$out" 2>&1 &
    ICECAST_PID=$!
    started=""
    for tick in $(seq 100); do
      if ! kill -0 "$ICECAST_PID" 2>/dev/null; then
        status=0
        wait "$ICECAST_PID" || status=$?
        if [ "$status" = 139 ] && [ "$attempt" -lt 3 ]; then
          echo "icecast2 crashed as it started (SIGSEGV); starting it again" >&2
          continue 2
        fi
        echo "icecast2 ended with status $status as it started: $(cat "$out")" >&2
        return 1
      fi
      # The statistics thread says so once its counters are set, unless it
      # got there before the log was open; the server's own line comes after
      # the log is open, and a moment after it the thread has run.
      if [ -z "$started" ]; then
        if [ "$(stat -c %s "$log" 2>/dev/null || echo 0)" -lt "$offset" ]; then offset=0; fi
        if tail -c +$((offset + 1)) "$log" 2>/dev/null | grep -q "stats thread started"; then
          started=$tick
        elif tail -c +$((offset + 1)) "$log" 2>/dev/null | grep -q "server started"; then
          started=$((tick + 3))
        fi
      fi
      if [ -n "$started" ] && [ "$tick" -ge "$started" ] &&
        curl -sf --max-time 2 "http://$address:$port/status-json.xsl" >/dev/null; then
        return 0
      fi
      sleep 0.1
    done
    echo "icecast2 did not answer on $address:$port" >&2
    return 1
  done
}

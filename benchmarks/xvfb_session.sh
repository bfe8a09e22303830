# Sourced by the benchmarks that run the programs: a scratch directory, one
# Xvfb for the whole run, and a cleanup that also stops the program of the
# moment ($program_pid). The display does not reset when a program leaves,
# so the next one started on it is never refused during a reset.
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && { export DISPLAY=":$(tr -dc '0-9' <"$work/display")"; return; }
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  exit 1
}

# Shared by the end-to-end tests: a scratch directory of the test's own, one
# registry of what is ended when the test ends, failing with what the system
# said, and waiting for states. The helpers by job are sourced below:
#   lib/display.sh    a private X server, a window manager, windows and keys
#   lib/program.sh    the sound's format, the data directory, the program run
#                     with SDL's disk audio driver, its exit and its sound
#   lib/positions.sh  the position files and the jumps
#   lib/pixels.sh     screen shots and what they show
set -euo pipefail

: "${QV_BUILD:?QV_BUILD must point at the build directory}"
: "${QV_DATA:=$QV_BUILD/data}"
QV_TOOL="$QV_BUILD/tools/quorvane-tool"
QV_WM_CLOSE="$QV_BUILD/tests/wm_close"
QV_STREAM_MATCH="$QV_BUILD/tests/stream_match"
QV_SWITCH_MATCH="$QV_BUILD/tests/sound_switch_match"
QV_TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# scratch_dir NAME: a fresh directory under TMPDIR, named after NAME. Each
# test keeps all its files in the one made here, removed when it ends.
scratch_dir() { mktemp -d "${TMPDIR:-/tmp}/qv-$1.XXXXXX"; }
E2E_DIR=$(scratch_dir "$(basename "$0" .sh)")

# What a test starts is ended by its process id when the test ends, however
# it ends: own_process PID... for processes, on_exit FUNCTION for anything
# else (after the processes; the last registered runs first). This file sets
# the one EXIT trap; the libraries built on it register here and set no trap
# of their own.
OWN_PIDS=()
EXIT_FUNCTIONS=()
own_process() { OWN_PIDS+=("$@"); }
on_exit() { EXIT_FUNCTIONS+=("$1"); }
process_ended() { ! kill -0 "$1" 2>/dev/null; }
# A process that has ended gives its number back, and the system hands it on
# (numbers wrap at pid_max, often 32768): a test that killed by a bare number
# could kill another test's process. So a test kills only its own children
# still running: kill_own SIGNAL PID...
own_child() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }
kill_own() {
  local signal=$1 pid
  shift
  for pid in "$@"; do
    [ -n "$pid" ] && own_child "$pid" && kill "-$signal" "$pid" 2>/dev/null
  done
  return 0
}

end_test() {
  local status=$? i pid
  set +e
  stop_program
  kill_own KILL "${OWN_PIDS[@]}"
  for pid in "${OWN_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  for ((i = ${#EXIT_FUNCTIONS[@]} - 1; i >= 0; i--)); do "${EXIT_FUNCTIONS[i]}"; done
  stop_display
  sanitizer_reports && status=1
  rm -rf "$E2E_DIR"
  exit $status
}
trap end_test EXIT

# log_file FILE...: logs of the system under test (the program's output, a
# station's, a server's), whose last lines a failing test prints.
LOG_FILES=()
log_file() {
  local log
  for log in "$@"; do
    [[ " ${LOG_FILES[*]} " == *" $log "* ]] || LOG_FILES+=("$log")
  done
}

system_said() {
  local log
  for log in "${LOG_FILES[@]}"; do
    [ -s "$log" ] || continue
    echo "--- the last lines of ${log#"$E2E_DIR"/}:"
    tail -n 20 "$log"
  done
  display_said
}

fail() {
  echo "FAIL: $*" >&2
  system_said >&2
  exit 1
}

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# poll_until SECONDS WHAT COMMAND...: runs COMMAND every POLL_EVERY seconds
# (default 0.1) until it succeeds. How long a state takes to come depends on
# the machine's load and on a sanitizer, so tests wait for states, not for
# time. Fails, naming WHAT was waited for, when SECONDS pass first or when
# the program under test ends first. A COMMAND may set POLL_SEEN to what it
# saw, which the failure tells.
poll_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$(($(now_ms) + seconds * 1000))
  POLL_SEEN=""
  until "$@"; do
    if [ -n "$PROGRAM_PID" ] && ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      "$@" && return 0
      fail "the program ended while waiting for $what${POLL_SEEN:+ (last seen: $POLL_SEEN)}"
    fi
    [ "$(now_ms)" -lt "$deadline" ] ||
      fail "waited $seconds s for $what${POLL_SEEN:+ (last seen: $POLL_SEEN)}"
    sleep "${POLL_EVERY:-0.1}"
  done
}

# le16 / le32 N: N as little-endian bytes, for the tests that make files.
le16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

for part in display program positions pixels; do
  source "$QV_TESTS_DIR/e2e/lib/$part.sh"
done

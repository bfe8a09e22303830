# The sound's format, the scratch data directory, the program under test
# started with SDL's disk audio driver, its exit and its sound. Sourced by
# lib.sh.
PROGRAM_PID=""

# The format, as the build writes it into the data manifest from the score's
# audio format: frames per second, channels, bytes per frame and frames per
# measure, and what follows from them. Tests use these, never literals.
QV_MANIFEST="$QV_BUILD/data-manifest.json"
format_value() { sed -nE "s/.*\"format\": \\{[^}]*\"$1\": ([0-9]+).*/\\1/p" "$QV_MANIFEST" 2>/dev/null; }
QV_RATE=$(format_value rate)
QV_CHANNELS=$(format_value channels)
QV_FRAME_BYTES=$(format_value bytes_per_frame)
QV_MEASURE_FRAMES=$(format_value measure_frames)
[ -n "$QV_RATE" ] && [ -n "$QV_CHANNELS" ] && [ -n "$QV_FRAME_BYTES" ] && [ -n "$QV_MEASURE_FRAMES" ] ||
  fail "no sound format in $QV_MANIFEST (make data writes it)"
QV_SECOND_BYTES=$((QV_RATE * QV_FRAME_BYTES))
QV_MEASURE_BYTES=$((QV_MEASURE_FRAMES * QV_FRAME_BYTES))
QV_MEASURE_SECONDS=$((QV_MEASURE_FRAMES / QV_RATE))
export QV_RATE QV_SECOND_BYTES  # for the tests' node scripts

# In a sanitizer build every report of the programs and the tool goes to a
# file here; any such file fails the test, whatever the exit status was. The
# programs run SDL, whose own leaks and lock order are suppressed (see the
# files); the unit tests run without suppressions.
# The suppression files are copied beside the reports, where a test that runs
# the program as another user makes them readable.
QV_SANITIZER_FILES="$E2E_DIR/suppressions"
cp -r "$QV_TESTS_DIR/sanitizers" "$QV_SANITIZER_FILES"
for options in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  export "$options=${!options:+${!options}:}log_path=$E2E_DIR/sanitizer"
done
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$QV_SANITIZER_FILES/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="$TSAN_OPTIONS:suppressions=$QV_SANITIZER_FILES/tsan.supp:print_suppressions=0"

sanitizer_reports() {
  local report found=1
  for report in "$E2E_DIR"/sanitizer.*; do
    [ -e "$report" ] || continue
    echo "FAIL: sanitizer report $report:" >&2
    cat "$report" >&2
    found=0
  done
  return $found
}

# A scratch copy of the data directory; position files and the listener's
# choices (a program played in the build's data directory keeps them there)
# are the test's own.
prepare_data() {
  mkdir -p "$E2E_DIR/data"
  cp -r "$QV_DATA"/. "$E2E_DIR/data/"
  rm -rf "$E2E_DIR/data/meas1.txt" "$E2E_DIR/data/meas2.txt" "$E2E_DIR/data/.complete" \
    "$E2E_DIR/data/volume.txt" "$E2E_DIR/data/sound.txt"
}

# start_program PROGRAM [ARGUMENTS...]: runs it in the scratch data
# directory, sound to a file.
# SDL's dummy audio driver writes past its buffer with our request size (an SDL
# bug that valgrind shows), so the tests use the disk driver. PROGRAM_DIR and
# RUN_AS (a command prefix such as setpriv's) change where it comes from and
# who runs it. The program leads a process group of its own (setsid keeps its
# process id), so that it and the error boxes it starts end together by that
# id.
start_program() {
  local program=$1
  shift
  log_file "$E2E_DIR/stderr.txt" "$E2E_DIR/stdout.txt"
  (cd "$E2E_DIR/data" &&
    exec setsid env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/sound.raw" \
      ${RUN_AS:-} "${PROGRAM_DIR:-$QV_BUILD/src}/$program" "$@" \
      >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt") &
  PROGRAM_PID=$!
}

# stop_program: the program and what it started, killed outright.
stop_program() {
  [ -n "$PROGRAM_PID" ] || return 0
  # Its group only while it is still ours (see kill_own); the boxes of a
  # program that has ended go with the display.
  if own_child "$PROGRAM_PID"; then
    kill -9 -- "-$PROGRAM_PID" 2>/dev/null || kill -9 "$PROGRAM_PID" 2>/dev/null || true
  fi
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=""
}

still_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }
program_ended() { ! still_running; }

# wait_for_exit SECONDS: sets EXIT_STATUS to the program's exit status.
wait_for_exit() {
  poll_until "$1" "the program to end" program_ended
  EXIT_STATUS=0
  wait "$PROGRAM_PID" || EXIT_STATUS=$?
  PROGRAM_PID=""
}

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# wait_for_sound_bytes N SECONDS: until the device has written N bytes.
wait_for_sound_bytes() {
  poll_until "$2" "the device to write $1 bytes" sound_bytes_at_least "$1"
}

# wait_for_more_sound BYTES SECONDS: until the device has written BYTES more
# than it has so far. A held song's device writes silence at the real rate,
# so the sound written, not the time passed, tells that a measure would have
# moved on by now.
wait_for_more_sound() { wait_for_sound_bytes $(($(file_size "$E2E_DIR/sound.raw") + $1)) "$2"; }

sound_bytes_at_least() {
  POLL_SEEN="$(file_size "$E2E_DIR/sound.raw") bytes"
  [ "$(file_size "$E2E_DIR/sound.raw")" -ge "$1" ]
}

# wait_for_render RENDER SECONDS [--halved]: until the device output holds
# the whole RENDER (with every sample halved). The paused device writes silence through the start-up replay, whose
# length depends on the machine's load, so a count of bytes is no measure.
wait_for_render() {
  POLL_EVERY=0.5 poll_until "$2" "the device output to hold the render ${1#"$E2E_DIR"/}" \
    holds_render "$1" ${3:-}
}

holds_render() { POLL_SEEN=$("$QV_STREAM_MATCH" ${2:-} "$1" "$E2E_DIR/sound.raw" 2>&1); }

# sound_played: the device has written something other than silence.
sound_played() { [ "$(tr -d '\0' <"$E2E_DIR/sound.raw" 2>/dev/null | head -c 1 | wc -c)" = 1 ]; }

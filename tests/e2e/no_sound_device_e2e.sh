# Without a sound device that opens, each program shows an error box that says
# so and, once it is dismissed, ends with status 1 and SDL's reason on
# standard error.
source "$(dirname "$0")/lib.sh"

start_display
prepare_data
for program in quorvane quorvane-classic; do
  # The disk driver fails to open a file in a directory that does not exist.
  (cd "$E2E_DIR/data" &&
    exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/no-such-dir/sound.raw" \
      "$QV_BUILD/src/$program" >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt") &
  PROGRAM_PID=$!
  box=$(wait_for_window "$program cannot play: the sound device could not be opened .*no-such-dir.*") ||
    fail "$program showed no box; it said: $(cat "$E2E_DIR/stderr.txt")"
  still_running || fail "$program did not wait for the box to be dismissed"
  press "$box" Return
  wait_for_exit 10
  [ "$EXIT_STATUS" = 1 ] || fail "$program ended with $EXIT_STATUS, expected 1"
  grep -q "^AudioMixer, Unable to open audio: .*no-such-dir" "$E2E_DIR/stderr.txt" ||
    fail "$program gave no reason on standard error: $(cat "$E2E_DIR/stderr.txt")"
done
echo "PASS"

# What the tool says when the data or the machine fail it: the file by its
# real path, the reason, on standard error only, and a status that tells.
source "$(dirname "$0")/lib.sh"

prepare_data
data="$E2E_DIR/data"

# A missing primary sample (section 4's, at measure 300): the render is whole,
# its layer silent as in the program; the status says so and standard output,
# here the render itself, holds nothing else.
mv "$data/sample5.wav" "$E2E_DIR/sample5.wav"
for command in render trace; do
  args=(--data "$data" --start 1 --measures 1)
  [ $command = render ] && args+=(--out - --format raw)
  status=0
  "$QV_TOOL" $command "${args[@]}" >"$E2E_DIR/out.bin" 2>"$E2E_DIR/err.txt" || status=$?
  [ "$status" = 3 ] || fail "$command with a sample missing ended with $status: $(cat "$E2E_DIR/err.txt")"
  grep -qF "cannot load the primary sample $data/sample5.wav: " "$E2E_DIR/err.txt" ||
    fail "$command did not name the missing sample: $(cat "$E2E_DIR/err.txt")"
  if grep -qa "Couldn't load" "$E2E_DIR/out.bin"; then fail "$command wrote a message into its output"; fi
done
[ "$(file_size "$E2E_DIR/out.bin")" -gt 0 ] || fail "trace wrote nothing"
mv "$E2E_DIR/sample5.wav" "$data/sample5.wav"

# A kit that is no WAV: SDL's reason is kept.
cp "$data/drum_sample.wav" "$E2E_DIR/kit.wav"
echo "not a wave" >"$data/drum_sample.wav"
status=0
"$QV_TOOL" render --data "$data" --start 300 --measures 1 --out "$E2E_DIR/a.raw" 2>"$E2E_DIR/err.txt" || status=$?
[ "$status" = 1 ] || fail "a broken kit ended with $status"
grep -qE "cannot load the drum kit $data/drum_sample.wav: .+" "$E2E_DIR/err.txt" ||
  fail "a broken kit without SDL's reason: $(cat "$E2E_DIR/err.txt")"
cp "$E2E_DIR/kit.wav" "$data/drum_sample.wav"

# Memory short at every limit up to one that renders: the message says memory,
# and never blames the files. AddressSanitizer's shadow memory cannot run under
# such a limit.
if ! grep -q '^QUORVANE_SANITIZE:STRING=.' "$QV_BUILD/CMakeCache.txt"; then
  rendered=""
  for limit in $(seq 20000 5000 300000); do
    status=0
    (ulimit -v "$limit" && exec "$QV_TOOL" render --data "$data" --start 300 --measures 1 \
      --out "$E2E_DIR/m.raw") 2>"$E2E_DIR/err.txt" || status=$?
    if [ "$status" = 0 ]; then
      rendered=$limit
      break
    fi
    # Before main: the dynamic loader cannot map the libraries, or SDL 1.2's
    # compatibility layer cannot load SDL2 and aborts.
    [ "$status" = 127 ] && continue
    grep -q "^Failed loading SDL2 library" "$E2E_DIR/err.txt" && continue
    grep -q "not enough memory" "$E2E_DIR/err.txt" ||
      fail "with ulimit -v $limit (status $status) memory was not named: $(cat "$E2E_DIR/err.txt")"
    if grep -v "not enough memory" "$E2E_DIR/err.txt" | grep -q "cannot load"; then
      fail "with ulimit -v $limit a file was blamed: $(cat "$E2E_DIR/err.txt")"
    fi
  done
  [ -n "$rendered" ] || fail "no limit up to 300 MB rendered"
fi
echo "PASS"

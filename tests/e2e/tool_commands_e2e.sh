# quorvane-tool as a user calls it: digits, render and trace, and their errors.
source "$(dirname "$0")/lib.sh"

expected=$'1 243F6A88 0x243F6A88\n8 885A308D 0x885A308D\n100009 06363A30 0x06363A30'
[ "$("$QV_TOOL" digits 1 8 100009)" = "$expected" ] || fail "digits"
[ "$("$QV_TOOL" digits --plain 1 8 100009)" = "$expected" ] || fail "digits --plain"
for bad in 0 16777218 -5 abc 99999999999999999999; do
  if "$QV_TOOL" digits 1 "$bad" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt"; then fail "digits accepted '$bad'"; fi
  [ ! -s "$E2E_DIR/out.txt" ] || fail "digits printed something for '$bad'"
  grep -qF -e "$bad" "$E2E_DIR/err.txt" || fail "no clear message for '$bad'"
done

[ "$("$QV_TOOL" digits -- 1 8 100009)" = "$expected" ] || fail "digits -- (the end of the options)"

"$QV_TOOL" --help | grep -q render || fail "--help"
"$QV_TOOL" --version | grep -q '^quorvane-tool ' || fail "--version"

# Two renders of one start are the same; WAV and raw hold the same samples.
"$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3 --out "$E2E_DIR/a.raw" 2>/dev/null || fail "render"
"$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3 --out "$E2E_DIR/b.wav" 2>/dev/null || fail "render wav"
[ "$(file_size "$E2E_DIR/a.raw")" = $((3 * QV_MEASURE_BYTES)) ] || fail "render length"
tail -c $((3 * QV_MEASURE_BYTES)) "$E2E_DIR/b.wav" | cmp -s - "$E2E_DIR/a.raw" || fail "wav and raw differ"

# One JSON line per prepared measure: 237 to 300 replayed (300 plays first), then 301 and 302.
lines=$("$QV_TOOL" trace --data "$QV_DATA" --start 300 --measures 3 | grep -c '^{"measure":')
[ "$lines" = 66 ] || fail "trace gave $lines lines"

# Every measure can be given as it is: the upper half of the song by its own
# number or counted back from the end gives the same bytes.
for start in 3000000000 -1294967296; do
  "$QV_TOOL" render --data "$QV_DATA" --start "$start" --measures 1 --out "$E2E_DIR/render$start.raw" \
    2>/dev/null || fail "render --start $start"
  "$QV_TOOL" trace --data "$QV_DATA" --start "$start" --measures 1 >"$E2E_DIR/trace$start.txt" ||
    fail "trace --start $start"
done
cmp -s "$E2E_DIR/render3000000000.raw" "$E2E_DIR/render-1294967296.raw" || fail "render --start 3000000000 differs"
cmp -s "$E2E_DIR/trace3000000000.txt" "$E2E_DIR/trace-1294967296.txt" || fail "trace --start 3000000000 differs"
grep -q '"measure":3000000000' "$E2E_DIR/trace3000000000.txt" || fail "trace --start 3000000000 does not reach it"
for bad in 4294967296 -2147483649 3e9; do
  if "$QV_TOOL" render --data "$QV_DATA" --start $bad --measures 1 --out "$E2E_DIR/c.raw" 2>"$E2E_DIR/err.txt"; then
    fail "render accepted --start $bad"
  fi
  grep -qF -e "$bad" "$E2E_DIR/err.txt" || fail "no clear message for --start $bad"
done

# What cannot name an output format is a usage error that names it.
for out in song.mp9 song; do
  status=0
  "$QV_TOOL" render --data "$QV_DATA" --start 1 --measures 1 --out "$E2E_DIR/$out" 2>"$E2E_DIR/err.txt" || status=$?
  [ "$status" = 2 ] || fail "render --out $out ended with $status, not 2"
  grep -qF "$out" "$E2E_DIR/err.txt" || fail "render --out $out: $(cat "$E2E_DIR/err.txt")"
  [ ! -e "$E2E_DIR/$out" ] || fail "render --out $out left a file"
done

if "$QV_TOOL" render --data "$E2E_DIR/nowhere" --start 1 --measures 1 --out "$E2E_DIR/c.wav" 2>"$E2E_DIR/err.txt"; then
  fail "render without data succeeded"
fi
[ -s "$E2E_DIR/err.txt" ] || fail "render without data said nothing"

# A render or trace in pieces side by side is the one-piece one, byte for
# byte: renders of both editions and modes cut in two, the first edition's
# second piece starting eight measures into a half section (its longest
# warm-up), its trace in three, and a trace long enough for a second window
# of pieces (2048 measures a piece).
LOG_FILES+=("$E2E_DIR/err1.txt" "$E2E_DIR/err2.txt")
for edition in current classic; do
  for mode in "" --clean; do
    for jobs in 1 2; do
      "$QV_TOOL" render --data "$QV_DATA" --start 1008 --measures 130 --edition $edition $mode \
        --jobs $jobs --out "$E2E_DIR/pieces.raw" 2>"$E2E_DIR/err$jobs.txt" ||
        fail "render $edition $mode --jobs $jobs"
      sha256sum <"$E2E_DIR/pieces.raw" >"$E2E_DIR/pieces$jobs.sum"
      rm -f "$E2E_DIR/pieces.raw"
    done
    cmp -s "$E2E_DIR/pieces1.sum" "$E2E_DIR/pieces2.sum" ||
      fail "render $edition $mode in pieces differs"
  done
done
# trace_in_pieces JOBS ARGS...: the trace of ARGS in JOBS pieces is the one in one.
trace_in_pieces() {
  local jobs=1 said=1
  for jobs in 1 "$1"; do
    "$QV_TOOL" trace --data "$QV_DATA" --start 1008 "${@:2}" --jobs "$jobs" \
      >"$E2E_DIR/trace$said.txt" 2>"$E2E_DIR/err$said.txt" || fail "trace ${*:2} --jobs $jobs"
    said=2
  done
  cmp "$E2E_DIR/trace1.txt" "$E2E_DIR/trace2.txt" >&2 || fail "trace ${*:2} in pieces differs"
}
trace_in_pieces 3 --measures 300 --edition classic
trace_in_pieces 2 --measures 4300

echo "PASS"

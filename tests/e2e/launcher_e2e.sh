# The installed launcher, written for a prefix with a space in it, starting a
# stand-in program that reports where it runs: it works from the state
# directory, from a scratch directory under a relative TMPDIR that is gone
# afterwards (also when the launcher is stopped by a signal), and it warns
# before working in a directory another user owns.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX="$E2E_DIR/pre fix"
mkdir -p "$PREFIX/libexec/quorvane" "$PREFIX/share/quorvane" "$PREFIX/bin"
for file in drum_sample.wav sample1.wav graph.bmp; do
  echo "$file" >"$PREFIX/share/quorvane/$file"
done
# The stand-in notes its working directory and arguments, and waits when asked.
cat >"$PREFIX/libexec/quorvane/quorvane" <<'PROGRAM'
#!/bin/sh
pwd >>"$QV_RAN"
printf '%s\n' "$@" >>"$QV_RAN"
[ -f drum_sample.wav ] || echo "no data" >>"$QV_RAN"
[ -z "${QV_WAIT:-}" ] || exec sleep "$QV_WAIT"
PROGRAM
chmod 755 "$PREFIX/libexec/quorvane/quorvane"
cmake -DPROGRAM=quorvane "-DPREFIX=$PREFIX" -DPROGRAM_SUBDIR=libexec/quorvane \
  -DDATA_SUBDIR=share/quorvane "-DOUTPUT=$PREFIX/bin/quorvane" \
  -P "$SOURCE_DIR/packaging/write_launcher.cmake"
chmod 755 "$PREFIX/bin/quorvane"
LAUNCHER="$PREFIX/bin/quorvane"
export QV_RAN="$E2E_DIR/ran.txt"

# From the user's state directory, with the arguments passed whole.
mkdir "$E2E_DIR/home" "$E2E_DIR/elsewhere"
(cd "$E2E_DIR/elsewhere" && HOME="$E2E_DIR/home" XDG_STATE_HOME= "$LAUNCHER" "a b" c) ||
  fail "the launcher under a prefix with a space failed"
[ "$(cat "$QV_RAN")" = "$(printf '%s\n' "$E2E_DIR/home/.local/state/quorvane" "a b" c)" ] ||
  fail "the program ran wrongly: $(cat "$QV_RAN")"
[ "$(readlink "$E2E_DIR/home/.local/state/quorvane/drum_sample.wav")" = \
  "$PREFIX/share/quorvane/drum_sample.wav" ] || fail "the data links are wrong"

# No state directory and a relative TMPDIR: the scratch directory is an
# absolute path under it and nothing is left there, after a normal end and
# after each signal that stops the launcher.
mkdir -p "$E2E_DIR/run/tmp"
run_scratch() {
  (cd "$E2E_DIR/run" && exec env -u HOME XDG_STATE_HOME= TMPDIR=tmp "$LAUNCHER" 2>/dev/null)
}
rm -f "$QV_RAN"
run_scratch || fail "the scratch run failed"
case $(head -1 "$QV_RAN") in
  "$E2E_DIR/run/tmp/quorvane."*) ;;
  *) fail "the program did not run in a scratch directory under TMPDIR: $(cat "$QV_RAN")" ;;
esac
grep -q "no data" "$QV_RAN" && fail "the scratch directory had no data links"
[ -z "$(ls -A "$E2E_DIR/run/tmp")" ] || fail "left behind: $(ls -A "$E2E_DIR/run/tmp")"

# Job control, so that the launcher in the background does not start with
# SIGINT ignored, as a shell's background commands otherwise do.
set -m
for signal in TERM INT HUP; do
  rm -f "$QV_RAN"
  (cd "$E2E_DIR/run" && exec env -u HOME XDG_STATE_HOME= TMPDIR=tmp QV_WAIT=30 "$LAUNCHER" 2>/dev/null) &
  launcher=$!
  own_process "$launcher"
  poll_until 10 "the program to start ($signal)" test -s "$QV_RAN"
  kill -"$signal" "$launcher"
  poll_until 10 "the launcher to end on SIG$signal" process_ended "$launcher"
  wait "$launcher" || true
  [ -z "$(ls -A "$E2E_DIR/run/tmp")" ] || fail "SIG$signal left behind: $(ls -A "$E2E_DIR/run/tmp")"
done
set +m

# A data directory of another user's: a warning comes first, then the
# program runs there. As an ordinary user the directory is root's.
foreign="$E2E_DIR/foreign"
mkdir "$foreign"
cp "$PREFIX/share/quorvane/"* "$foreign/"
if [ "$(id -u)" = 0 ]; then
  chown -R nobody "$foreign"
  run_in_foreign() { (cd "$foreign" && "$LAUNCHER" 2>"$E2E_DIR/warning.txt"); }
else
  echo "not root: the foreign directory case needs a directory of another user's; skipped"
  run_in_foreign() { :; }
fi
rm -f "$QV_RAN"
run_in_foreign || fail "the launcher failed in a foreign directory"
if [ "$(id -u)" = 0 ]; then
  grep -q "warning: $foreign belongs to another user" "$E2E_DIR/warning.txt" ||
    fail "no warning: $(cat "$E2E_DIR/warning.txt")"
  [ "$(head -1 "$QV_RAN")" = "$foreign" ] || fail "the program did not run there: $(cat "$QV_RAN")"
  # In the user's own directory there is nothing to warn about.
  chown -R root "$foreign"
  (cd "$foreign" && "$LAUNCHER" 2>"$E2E_DIR/warning.txt") || fail "the launcher failed"
  [ ! -s "$E2E_DIR/warning.txt" ] || fail "a warning in the user's own directory"
fi
echo "PASS"

# render leaves a whole file or none: killed by a signal at any moment, or
# failing on a full disk, it leaves no temporary file and keeps a file that
# was already at its path. Standard output takes the bytes for a pipe.
source "$(dirname "$0")/lib.sh"

out="$E2E_DIR/out"
mkdir "$out"

# no_leftovers WHAT: nothing in $out but the files named after WHAT.
no_leftovers() {
  local left
  left=$(find "$out" -name '.*.part' | head -1)
  [ -z "$left" ] || fail "$1: a temporary file was left: $left"
}

# Ten moments, from the temporary file's creation to well into the render,
# under each signal; half of the renders go onto a file that exists.
signals=(TERM INT HUP)
set -m  # background renders get SIGINT as a terminal's Ctrl-C would give it
for moment in 0 1 2 3 4 5 6 7 8 9; do
  signal=${signals[moment % 3]}
  target="$out/song$moment.ogg"
  [ $((moment % 2)) = 0 ] && echo precious >"$target"
  log=()
  [ "$moment" = 5 ] && log=(--clean --reduction-log "$out/reduction$moment.bin")
  "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3000 --out "$target" "${log[@]}" \
    2>"$E2E_DIR/err$moment.txt" &
  pid=$!
  want=$((moment * 200000))
  for _ in $(seq 600); do
    part=$(find "$out" -name ".song$moment.ogg.*.part" | head -1)
    [ -n "$part" ] && [ "$(file_size "$part" 2>/dev/null || echo 0)" -ge "$want" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  [ -n "$part" ] || fail "moment $moment: no temporary file appeared: $(cat "$E2E_DIR/err$moment.txt")"
  kill -"$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
    fail "moment $moment: SIG$signal ended render with $status: $(cat "$E2E_DIR/err$moment.txt")"
  no_leftovers "moment $moment (SIG$signal)"
  if [ $((moment % 2)) = 0 ]; then
    [ "$(cat "$target")" = precious ] || fail "moment $moment: the existing file was changed"
  else
    [ ! -e "$target" ] || fail "moment $moment: a file was left at the target"
  fi
  [ ! -e "$out/reduction$moment.bin" ] || fail "moment $moment: a reduction log was left"
done

# The longest render there is keeps its reduction log going out as it is
# made: the log grows, and a signal still leaves none.
"$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 4294967295 --clean --out /dev/null --format raw \
  --reduction-log "$out/long.bin" 2>"$E2E_DIR/err.txt" &
pid=$!
for _ in $(seq 600); do
  part=$(find "$out" -name ".long.bin.*.part" | head -1)
  [ -n "$part" ] && [ "$(file_size "$part")" -ge 1000000 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the longest render with a reduction log ended: $(cat "$E2E_DIR/err.txt")"
  sleep 0.05
done
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || fail "the longest render ended with $status: $(cat "$E2E_DIR/err.txt")"
no_leftovers "the longest render"
[ ! -e "$out/long.bin" ] || fail "the longest render left its reduction log"
set +m

# A complete render replaces the file, with the permissions a new file gets.
echo precious >"$out/keep.raw"
"$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 1 --out "$out/keep.raw" 2>/dev/null ||
  fail "render onto an existing file"
[ "$(file_size "$out/keep.raw")" = 705600 ] || fail "the existing file was not replaced"
no_leftovers "a complete render"

# Standard output: a pipe gets the file's bytes, WAV included; FLAC cannot go
# back to fill in its length, so there the frames are compared.
for kind in wav flac raw; do
  "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 2 --out "$out/file.$kind" 2>/dev/null ||
    fail "render $kind"
  "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 2 --out - --format "$kind" 2>/dev/null |
    cat >"$out/pipe.$kind" || fail "render --out - --format $kind"
done
cmp -s "$out/file.wav" "$out/pipe.wav" || fail "--out - gave other bytes than a .wav file"
cmp -s "$out/file.raw" "$out/pipe.raw" || fail "--out - gave other bytes than a .raw file"
ffmpeg -v error -i "$out/pipe.flac" -f s16le - | cmp -s - "$out/file.raw" ||
  fail "FLAC on standard output decodes to other frames than render's"
if "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 1 --out - >/dev/null 2>"$E2E_DIR/err.txt"; then
  fail "--out - without --format was accepted"
fi
grep -q -- "--format" "$E2E_DIR/err.txt" || fail "--out - without --format: $(cat "$E2E_DIR/err.txt")"

# A full disk: the render fails, names the file and the reason, and the file
# that was there is kept. Mounting needs root.
if [ "$(id -u)" = 0 ]; then
  full="$E2E_DIR/full"
  mkdir "$full"
  mount -t tmpfs -o size=1m tmpfs "$full"
  unmount_full() { umount "$full" 2>/dev/null; }
  on_exit unmount_full
  echo precious >"$full/keep.wav"
  for kind in wav flac raw; do
    if "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3 --out "$full/keep.$kind" \
      2>"$E2E_DIR/err.txt"; then
      fail "a .$kind render onto a full disk succeeded"
    fi
    grep -qF "'$full/keep.$kind': No space left on device" "$E2E_DIR/err.txt" ||
      fail "a full disk (.$kind) was not named: $(cat "$E2E_DIR/err.txt")"
    [ -z "$(find "$full" -name '.*.part')" ] || fail "a .$kind render on a full disk left its temporary file"
  done
  [ "$(cat "$full/keep.wav")" = precious ] || fail "the file on the full disk was changed"
  [ ! -e "$full/keep.flac" ] && [ ! -e "$full/keep.raw" ] || fail "a render on a full disk left a file"
fi
echo "PASS"

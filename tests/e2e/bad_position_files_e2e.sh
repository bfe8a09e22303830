# Position files that cannot be used never stop the music or hang the start,
# and a good value in the other file is kept: garbage, a directory, a FIFO,
# a link to another file, a file the user cannot read, and a working
# directory the user cannot write.
source "$(dirname "$0")/lib.sh"

# play_and_quit: the music starts, then Escape ends the program with 0.
play_and_quit() {
  local window
  window=$(wait_for_window "Q U O R V A N E" 60)
  poll_until 60 "music ($1)" sound_played
  press "$window" Escape
  wait_for_exit 30
  [ "$EXIT_STATUS" = 0 ] || fail "$1: Escape ended with status $EXIT_STATUS"
}

start_display

# Binary garbage in one file: the other one's 301 is where the song goes on.
prepare_data
printf '\001\377\000garbage' >"$E2E_DIR/data/meas1.txt"
echo 301 >"$E2E_DIR/data/meas2.txt"
start_program quorvane
wait_for_position 303 60
play_and_quit "garbage"
even=$(cat "$E2E_DIR/data/meas1.txt")
[ $((even % 2)) = 0 ] && [ "$even" -ge 302 ] || fail "garbage was not replaced by a position: $even"

# A directory and a FIFO in their places: read as nothing, never written.
prepare_data
mkdir "$E2E_DIR/data/meas1.txt"
mkfifo "$E2E_DIR/data/meas2.txt"
start_program quorvane
play_and_quit "directory and FIFO"
[ -d "$E2E_DIR/data/meas1.txt" ] && [ -p "$E2E_DIR/data/meas2.txt" ] || fail "the directory or FIFO was replaced"

# A link in a position file's place, as another user could leave in a data
# directory: the file it leads to stays as it was, and the link is reported once.
prepare_data
echo 'export EDITOR=vi' >"$E2E_DIR/profile"
ln -s "$E2E_DIR/profile" "$E2E_DIR/data/meas1.txt"
echo 301 >"$E2E_DIR/data/meas2.txt"
start_program quorvane
wait_for_position 303 60
play_and_quit "link"
[ "$(cat "$E2E_DIR/profile")" = 'export EDITOR=vi' ] || fail "written through the link: $(cat "$E2E_DIR/profile")"
[ -L "$E2E_DIR/data/meas1.txt" ] || fail "the link was replaced"
[ "$(grep -c 'meas1.txt is a symbolic link' "$E2E_DIR/stderr.txt")" = 1 ] ||
  fail "the link was not reported once: $(cat "$E2E_DIR/stderr.txt")"

# As an ordinary user, in a directory it cannot write, with one file it
# cannot read: the song starts from the readable 301 and nothing is written.
prepare_data
echo 500 >"$E2E_DIR/data/meas1.txt"
echo 301 >"$E2E_DIR/data/meas2.txt"
chmod 000 "$E2E_DIR/data/meas1.txt"
chmod 555 "$E2E_DIR/data"
chmod 1777 "$E2E_DIR"
rm -f "$E2E_DIR/sound.raw"
mkdir "$E2E_DIR/bin"
cp "$QV_BUILD/src/quorvane" "$E2E_DIR/bin/"
chmod -R a+rX "$E2E_DIR/bin" "$QV_SANITIZER_FILES"
"$QV_TOOL" render --data "$QV_DATA" --start 301 --measures 3 --out "$E2E_DIR/render.raw" 2>/dev/null ||
  fail "render failed"
PROGRAM_DIR="$E2E_DIR/bin" RUN_AS="setpriv --reuid=65534 --regid=65534 --clear-groups" \
  start_program quorvane
wait_for_render "$E2E_DIR/render.raw" 120
play_and_quit "read-only directory"
chmod 755 "$E2E_DIR/data"
[ "$(cat "$E2E_DIR/data/meas1.txt") $(cat "$E2E_DIR/data/meas2.txt")" = "500 301" ] ||
  fail "the position files changed"
[ "$(ls "$E2E_DIR/data" | grep -c '^meas')" = 2 ] || fail "a file was written"
"$QV_STREAM_MATCH" "$E2E_DIR/render.raw" "$E2E_DIR/sound.raw" >/dev/null ||
  fail "the song did not start from the readable file's 301"
echo "PASS"

# Shared by the end-to-end tests: a private X server, a scratch copy of the
# data directory, the program started with SDL's disk audio driver, and
# helpers to find, look at and drive its window.
set -euo pipefail

: "${QV_BUILD:?QV_BUILD must point at the build directory}"
: "${QV_DATA:=$QV_BUILD/data}"
QV_TOOL="$QV_BUILD/tools/quorvane-tool"
QV_WM_CLOSE="$QV_BUILD/tests/wm_close"
QV_STREAM_MATCH="$QV_BUILD/tests/stream_match"

E2E_DIR=$(mktemp -d /tmp/qv-e2e.XXXXXX)
XVFB_PID=""
WM_PID=""
DISPLAY_NUMBER=""
PROGRAM_PID=""

# In a sanitizer build every report of the programs and the tool goes to a
# file here; any such file fails the test, whatever the exit status was. The
# programs run SDL, whose own leaks and lock order are suppressed (see the
# files); the unit tests run without suppressions.
# The suppression files are copied beside the reports, where a test that runs
# the program as another user makes them readable.
QV_SANITIZER_FILES="$E2E_DIR/suppressions"
cp -r "$(dirname "${BASH_SOURCE[0]}")/../sanitizers" "$QV_SANITIZER_FILES"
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

cleanup() {
  local status=$?
  [ -n "$PROGRAM_PID" ] && kill -9 "$PROGRAM_PID" 2>/dev/null || true
  pkill -9 -f "xmessage -display :$DISPLAY_NUMBER " 2>/dev/null || true
  stop_display
  sanitizer_reports && status=1
  rm -rf "$E2E_DIR"
  exit $status
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# poll_until SECONDS WHAT CMD...: runs CMD every 0.1 s until it succeeds;
# after SECONDS the test fails, saying what it waited for.
poll_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited $seconds s for $what"
    sleep 0.1
  done
}

# start_display [WIDTHxHEIGHT]: Xvfb on a free display number, with a screen
# of 1024x768 unless another size is given. Tests run side by side and start
# and stop servers often: a number is drawn at random from a wide range, so
# that no server takes the number of one still shutting down (whose exit can
# remove the new server's socket), and the display must answer before it is
# used. Xvfb writes the number once it accepts connections. It must not reset
# when its last client leaves: under load, a client that connects during the
# reset is refused.
start_display() {
  local size=${1:-1024x768} number_file="$E2E_DIR/display-number" number
  for _ in 1 2 3 4 5; do
    number=$((100 + SRANDOM % 30000))
    : >"$number_file"
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" \
      >"$E2E_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do
      [ -n "$(tr -dc '0-9' <"$number_file")" ] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    if [ -n "$(tr -dc '0-9' <"$number_file")" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
      DISPLAY_NUMBER=$number
      export DISPLAY=":$DISPLAY_NUMBER"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  fail "Xvfb gave no display that answers in five tries: $(cat "$E2E_DIR/xvfb.log")"
}

# Screen sizes people commonly have; the window tests run on each.
COMMON_SCREEN_SIZES=(1920x1080 1366x768)

# start_desktop [WIDTHxHEIGHT]: a display as people have it, with a window
# manager (openbox) that places and decorates windows and gives a full-screen
# window the whole screen. Openbox keeps its settings and caches in the
# scratch directory and is ready once it names itself on the root window.
start_desktop() {
  start_display "$@"
  mkdir -p "$E2E_DIR/wm"
  XDG_CONFIG_HOME="$E2E_DIR/wm" XDG_CACHE_HOME="$E2E_DIR/wm" XDG_DATA_HOME="$E2E_DIR/wm" \
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$E2E_DIR/xvfb.log")"
    kill -0 "$WM_PID" 2>/dev/null ||
      fail "openbox did not start on $DISPLAY: $(cat "$E2E_DIR/openbox.log"); Xvfb: $(cat "$E2E_DIR/xvfb.log")"
    sleep 0.1
  done
  fail "openbox did not take the display within 10 s"
}

# stop_display: ends the window manager and the X server, so that a test can
# start another display of another size.
stop_display() {
  local pid
  for pid in "$WM_PID" "$XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WM_PID=""
  XVFB_PID=""
}

# A scratch copy of the data directory; position files are the test's own.
prepare_data() {
  mkdir -p "$E2E_DIR/data"
  cp -r "$QV_DATA"/. "$E2E_DIR/data/"
  rm -rf "$E2E_DIR/data/meas1.txt" "$E2E_DIR/data/meas2.txt" "$E2E_DIR/data/.complete"
}

# start_program PROGRAM: runs it in the scratch data directory, sound to a file.
# SDL's dummy audio driver writes past its buffer with our request size (an SDL
# bug that valgrind shows), so the tests use the disk driver. PROGRAM_DIR and
# RUN_AS (a command prefix such as setpriv's) change where it comes from and
# who runs it.
start_program() {
  local program=$1
  (cd "$E2E_DIR/data" &&
    exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/sound.raw" \
      ${RUN_AS:-} "${PROGRAM_DIR:-$QV_BUILD/src}/$program" \
      >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt") &
  PROGRAM_PID=$!
}

# wait_for_window NAME [SECONDS]: prints the window id.
wait_for_window() {
  local name=$1 seconds=${2:-60} id=""
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --name "^$name\$" 2>/dev/null | tail -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    [ -z "$PROGRAM_PID" ] || kill -0 "$PROGRAM_PID" 2>/dev/null ||
      fail "the program ended before its window '$name' showed: $(cat "$E2E_DIR/stderr.txt")"
    sleep 0.1
  done
  fail "no window named '$name' after $seconds s: $(cat "$E2E_DIR/stderr.txt" 2>/dev/null)"
}

# wait_for_exit SECONDS: sets EXIT_STATUS to the program's exit status.
wait_for_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$PROGRAM_PID" 2>/dev/null; then
      EXIT_STATUS=0
      wait "$PROGRAM_PID" || EXIT_STATUS=$?
      PROGRAM_PID=""
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within $seconds s"
}

# press WINDOW KEY...: gives the window the keyboard focus and types the keys,
# as a user would; synthetic events sent to a window are ignored by some programs.
press() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --delay 60 "$@"
}

still_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

screenshot() { import -window "$1" "$2"; }

# screen_shot FILE: the whole screen as a person sees it.
screen_shot() { import -window root "$1"; }

# visible_part WINDOW FILE: the window's place cut out of a shot of the whole
# screen, title bar aside; a window that reaches past the screen's edge gives
# a smaller picture than the window.
visible_part() {
  local x y width height
  read -r x y width height < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
  screen_shot "$E2E_DIR/whole-screen.png"
  convert "$E2E_DIR/whole-screen.png" -crop "$(printf '%dx%d%+d%+d' "$width" "$height" "$x" "$y")" \
    +repage "$2"
}

# pixel FILE X Y: prints "r,g,b" of one pixel (0..255 each).
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# dark_pixels FILE WxH+X+Y: how many pixels of the region are not near white.
dark_pixels() {
  convert "$1" -crop "$2" +repage -colorspace Gray -threshold 80% -negate -format "%[fx:int(mean*w*h+0.5)]" info:
}

# classic_texts_hold FILE: quorvane-classic's 500x620 screen in FILE shows
# its panel, clock and about rows on their lines.
classic_texts_hold() {
  local shot=$1 region
  # Dark pixels in the region just inside each text's top-left corner.
  for region in \
    "the secondary file line:150x14+10+122" \
    "the start values line:150x14+10+138" \
    "the pi digits line:150x14+10+154" \
    "the measure line:150x14+10+186" \
    "the primary sample number:80x50+352+60" \
    "the secondary sample number:50x45+372+172" \
    "the clock:90x14+10+170" \
    "the title:80x14+10+10" \
    "the last about row:300x14+10+74"; do
    [ "$(dark_pixels "$shot" "${region#*:}")" -gt 20 ] || fail "nothing drawn for ${region%:*} at ${region#*:}"
  done
  # The fixed 16-pixel pitch leaves line 6 and line 12 empty.
  for region in 300x14+10+107 300x14+10+203; do
    [ "$(dark_pixels "$shot" "$region")" = 0 ] || fail "something drawn at $region"
  done
}

# classic_picture_holds FILE: the picture's top-left part shows at (25, 218)
# of quorvane-classic's 500x620 screen in FILE.
classic_picture_holds() {
  local shot=$1 point
  for point in "0 0" "57 33" "200 200" "340 390"; do
    set -- $point
    IFS=, read -r pr pg pb <<<"$(pixel "$QV_DATA/graph.bmp" "$1" "$2")"
    IFS=, read -r sr sg sb <<<"$(pixel "$shot" $((25 + $1)) $((218 + $2)))"
    for d in $((pr - sr)) $((pg - sg)) $((pb - sb)); do
      [ "${d#-}" -le 8 ] || fail "picture pixel $1,$2 is $sr,$sg,$sb, expected $pr,$pg,$pb"
    done
  done
}

# store_position EVEN ODD: the two position files of the scratch data directory.
store_position() {
  echo "$1" >"$E2E_DIR/data/meas1.txt"
  echo "$2" >"$E2E_DIR/data/meas2.txt"
}

# stored_value FILE: the number a position file holds, 0 for anything else.
stored_value() {
  local value=""
  [ -f "$1" ] && value=$(tr -d '\0' <"$1" 2>/dev/null)
  [[ $value =~ ^-?[0-9]+$ ]] && echo "$value" || echo 0
}

# stored_position: the larger of the two saved measures.
stored_position() {
  local even odd
  even=$(stored_value "$E2E_DIR/data/meas1.txt")
  odd=$(stored_value "$E2E_DIR/data/meas2.txt")
  echo $((even > odd ? even : odd))
}

# await_position LOW HIGH WHAT: the stored position reaches LOW..HIGH, as
# after a seek has landed; how long it takes depends on the machine (and on a
# sanitizer), so it is polled.
await_position() {
  local at
  for _ in $(seq 600); do
    at=$(stored_position)
    [ "$at" -ge "$1" ] && [ "$at" -le "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: stored position $at, expected $1..$2"
}

# wait_for_position MEASURE SECONDS: until the stored position reaches MEASURE.
wait_for_position() {
  local measure=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    [ "$(stored_position)" -ge "$measure" ] && return 0
    still_running || fail "the program ended: $(cat "$E2E_DIR/stderr.txt")"
    sleep 0.1
  done
  fail "the stored position is $(stored_position) after $seconds s, expected $measure"
}

# type_jump WINDOW TEXT [KEY]: j, the text, then Return (or the KEY given).
# The prompt takes 20 ms per character, far beyond any typist but slow enough
# that SDL's event queue, which keeps at most 128 events and drops the rest,
# never fills. The prompt also takes the keys that follow its last one within
# a few milliseconds, so the next key waits a moment, as any hand would.
type_jump() {
  press "$1" j
  [ -n "$2" ] && xdotool type --delay 20 -- "$2"
  xdotool key "${3:-Return}"
  sleep 0.2
}

# landed MEASURE: after a jump, both position files hold measures of the
# replay up to MEASURE or of the play after it, and MEASURE has been reached;
# what was saved before the jump is gone.
landed() {
  local at=$1 even odd
  even=$(stored_value "$E2E_DIR/data/meas1.txt")
  odd=$(stored_value "$E2E_DIR/data/meas2.txt")
  [ "$even" -ge $((at - 33)) ] && [ "$even" -le $((at + 3)) ] &&
    [ "$odd" -ge $((at - 33)) ] && [ "$odd" -le $((at + 3)) ] &&
    [ "$(stored_position)" -ge "$at" ]
}

# jump_after_storm WINDOW MEASURE: a jump typed once behind a storm lands,
# however many keys of the storm are still queued: the keys behind a
# prompt's Return are keys again, never part of its answer.
jump_after_storm() {
  local window=$1 at=$2
  type_jump "$window" "$at"
  for _ in $(seq 1200); do
    landed "$at" && return 0
    still_running || fail "the program ended: $(cat "$E2E_DIR/stderr.txt")"
    sleep 0.1
  done
  fail "no landing at $at within two minutes of the jump: the position files hold $(stored_value "$E2E_DIR/data/meas1.txt") and $(stored_value "$E2E_DIR/data/meas2.txt")"
}

# wait_for_sound_bytes N SECONDS: until the device has written N bytes.
wait_for_sound_bytes() {
  local bytes=$1 seconds=$2
  for _ in $(seq $((seconds * 10))); do
    [ "$(file_size "$E2E_DIR/sound.raw")" -ge "$bytes" ] && return 0
    still_running || fail "the program ended: $(cat "$E2E_DIR/stderr.txt")"
    sleep 0.1
  done
  fail "the device wrote fewer than $bytes bytes in $seconds s"
}

# wait_for_render RENDER SECONDS: until the device output holds the whole
# RENDER. The paused device writes silence through the start-up replay, whose
# length depends on the machine's load, so a count of bytes is no measure.
wait_for_render() {
  local render=$1 seconds=$2
  for _ in $(seq $((seconds * 2))); do
    "$QV_STREAM_MATCH" "$render" "$E2E_DIR/sound.raw" >/dev/null 2>&1 && return 0
    still_running || fail "the program ended: $(cat "$E2E_DIR/stderr.txt")"
    sleep 0.5
  done
  "$QV_STREAM_MATCH" "$render" "$E2E_DIR/sound.raw" || fail "device output differs from the render"
}

# sound_played: the device has written something other than silence.
sound_played() { [ "$(tr -d '\0' <"$E2E_DIR/sound.raw" | head -c 1 | wc -c)" = 1 ]; }

file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }

# le16 / le32 N: N as little-endian bytes, for the tests that make files.
le16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

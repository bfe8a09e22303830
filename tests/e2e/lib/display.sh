# A private X server, a window manager, the windows on it and the keys typed
# into them. Sourced by lib.sh.
XVFB_PID=""
WM_PID=""
DISPLAY_NUMBER=""

# Screen sizes people commonly have; the window tests run on each.
COMMON_SCREEN_SIZES=(1920x1080 1366x768)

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
  log_file "$E2E_DIR/xvfb.log"
  for _ in 1 2 3 4 5; do
    number=$((100 + SRANDOM % 30000))
    : >"$number_file"
    Xvfb ":$number" -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" \
      >"$E2E_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    poll_until 10 "Xvfb to take a display number" xvfb_settled "$number_file"
    if [ -n "$(tr -dc '0-9' <"$number_file")" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
      DISPLAY_NUMBER=$number
      export DISPLAY=":$DISPLAY_NUMBER"
      return 0
    fi
    kill_own TERM "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null || true
  done
  fail "Xvfb gave no display that answers in five tries"
}

# display_said: how the X server ended, if it has: a server killed by a
# signal leaves nothing in its log, and its clients only say that it went.
display_said() {
  [ -n "$XVFB_PID" ] && process_ended "$XVFB_PID" || return 0
  local status=0 how=""
  # Only the test's own shell can learn the status, not a subshell (127).
  wait "$XVFB_PID" 2>/dev/null || status=$?
  ((status == 127)) || how=" with status $status"
  ((status > 128 && status != 127)) && how+=" (SIG$(kill -l $((status - 128))))"
  echo "--- Xvfb on $DISPLAY has ended$how"
}

# xvfb_settled NUMBER_FILE: Xvfb has written its number, or has ended.
xvfb_settled() { [ -n "$(tr -dc '0-9' <"$1")" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }

# start_desktop [WIDTHxHEIGHT]: a display as people have it, with a window
# manager (openbox) that places and decorates windows and gives a full-screen
# window the whole screen. Openbox keeps its settings and caches in the
# scratch directory and is ready once it names itself on the root window.
start_desktop() {
  start_display "$@"
  mkdir -p "$E2E_DIR/wm"
  log_file "$E2E_DIR/openbox.log"
  XDG_CONFIG_HOME="$E2E_DIR/wm" XDG_CACHE_HOME="$E2E_DIR/wm" XDG_DATA_HOME="$E2E_DIR/wm" \
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
  WM_PID=$!
  poll_until 10 "openbox to take $DISPLAY" window_manager_ready
}

window_manager_ready() {
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended"
  kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start on $DISPLAY"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# stop_display: ends the window manager and the X server, so that a test can
# start another display of another size.
stop_display() {
  local pid
  for pid in "$WM_PID" "$XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill_own TERM "$pid"
    wait "$pid" 2>/dev/null || true
  done
  WM_PID=""
  XVFB_PID=""
}

# wait_for_window NAME [SECONDS]: prints the window id.
wait_for_window() {
  poll_until "${2:-60}" "a window named '$1'" window_named "$1"
  echo "$WINDOW_ID"
}

# window_named NAME: sets WINDOW_ID to the newest window of that name.
window_named() {
  WINDOW_ID=$(xdotool search --name "^$1\$" 2>/dev/null | tail -n 1 || true)
  [ -n "$WINDOW_ID" ]
}

# no_window_named NAME: no window of that name is on the display.
no_window_named() { [ -z "$(xdotool search --name "^$1\$" 2>/dev/null)" ]; }

# press WINDOW KEY...: gives the window the keyboard focus and types the keys,
# as a user would; synthetic events sent to a window are ignored by some programs.
press() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool key --delay 60 "$@"
}

# quit_edition WINDOW WHAT: Escape ends the program with status 0; then the
# display and the scratch data go, ready for the next edition.
quit_edition() {
  press "$1" Escape
  wait_for_exit 10
  [ "$EXIT_STATUS" = 0 ] || fail "$2: Escape ended with $EXIT_STATUS"
  stop_display
  rm -rf "$E2E_DIR/data"
}

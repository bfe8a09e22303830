#!/usr/bin/env bash
# The Debian package, end to end: `make deb`, lintian, desktop-file-validate, appstreamcli,
# installed with apt and played by two freshly created users from their
# homes, then removed. It installs into this machine's /usr and creates
# users, so it runs as root on a machine meant for it (CI), on its own and
# never beside the other tests; it refuses to run where quorvane is already
# installed.
#
#   tests/package/package_e2e.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ "$(id -u)" = 0 ] || {
  echo "package_e2e: needs root: it installs the package and creates users" >&2
  exit 1
}
if dpkg-query -W -f='${Status}' quorvane 2>/dev/null | grep -q 'ok installed'; then
  echo "package_e2e: quorvane is already installed here; remove it first" >&2
  exit 1
fi

BUILD_DIR=${1:-build}
QV_BUILD=$(realpath -m "$BUILD_DIR")
export QV_BUILD
source tests/e2e/lib.sh

SHARE=/usr/share/quorvane
USERS=()
INSTALLED=""
MADE_SETTINGS=""  # /etc/quorvane, made by this test for the station's unit

# The users and the package go again whatever happened, once lib.sh has
# ended the programs.
package_cleanup() {
  local user
  for user in "${USERS[@]}"; do
    userdel --force --remove "$user" 2>/dev/null || true
  done
  [ -z "$MADE_SETTINGS" ] || rm -rf /etc/quorvane
  [ -n "$INSTALLED" ] && DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quorvane >/dev/null 2>&1
}
on_exit package_cleanup

step() { echo "--- $SECONDS s: $*"; }

# add_user NAME: a fresh user with a home of their own.
add_user() {
  useradd --create-home --user-group --shell /bin/sh "$1"
  USERS+=("$1")
}

home_of() { getent passwd "$1" | cut -d: -f6; }

# menu_command ENTRY: what the menu entry starts, the program and its
# arguments, to be split into words.
menu_command() { sed -n 's/^Exec=//p' "/usr/share/applications/$1.desktop"; }

# as_user USER COMMAND...: runs the command as the user, in their home (or
# in RUN_DIR), with a clean environment plus RUN_ENV: no display of their own
# but the test's, and sound to a file of theirs.
RUN_DIR=""
RUN_ENV=()
as_user() {
  local user=$1 home
  shift
  home=$(home_of "$user")
  (cd "${RUN_DIR:-$home}" && exec setsid env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$DISPLAY" SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$E2E_DIR/sound.raw" "${RUN_ENV[@]}" \
    setpriv --reuid="$user" --regid="$user" --init-groups "$@")
}

# start_as USER PROGRAM [ARGUMENTS...]: the installed program, from the
# PATH, as the user.
start_as() {
  install -o "$1" -m 600 /dev/null "$E2E_DIR/sound.raw"
  log_file "$E2E_DIR/stderr.txt" "$E2E_DIR/stdout.txt"
  as_user "$@" >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt" &
  PROGRAM_PID=$!
}

# quit WINDOW: Escape ends the program with status 0.
quit() {
  press "$1" Escape
  wait_for_exit 20
  [ "$EXIT_STATUS" = 0 ] || fail "Escape ended with status $EXIT_STATUS: $(cat "$E2E_DIR/stderr.txt")"
}

# Position files are the user's own plain files, never links.
check_position_files() {
  local dir=$1 user=$2 file
  for file in "$dir/meas1.txt" "$dir/meas2.txt"; do
    [ -f "$file" ] && [ ! -L "$file" ] || fail "$file is not a plain file"
    [ "$(stat -c %U "$file")" = "$user" ] || fail "$file does not belong to $user"
  done
}

step "make deb"
make --no-print-directory deb BUILD_DIR="$QV_BUILD" >"$E2E_DIR/make.log" 2>&1 ||
  fail "make deb failed: $(tail -n 40 "$E2E_DIR/make.log")"
version=$("$QV_BUILD/tools/quorvane-tool" --version | cut -d' ' -f2)
deb="$QV_BUILD/quorvane_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"

step "lintian"
# Its findings are printed; only errors fail the test.
lintian_status=0
lintian --fail-on error "$deb" >"$E2E_DIR/lintian.txt" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$E2E_DIR/lintian.txt" || true
[ "$lintian_status" = 0 ] || fail "lintian found errors"

step "install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$E2E_DIR/apt.log" 2>&1 ||
  fail "apt-get install failed: $(cat "$E2E_DIR/apt.log")"
INSTALLED=yes
mapfile -t package_files < <(dpkg -L quorvane)

for entry in quorvane quorvane-classic; do
  desktop-file-validate "/usr/share/applications/$entry.desktop" ||
    fail "$entry.desktop does not validate"
done
# The station's unit, as an administrator would set it up from the manual.
unit_settings=/etc/quorvane/station-primary.conf
[ ! -e /etc/quorvane ] || fail "/etc/quorvane exists already"
MADE_SETTINGS=yes
install -d -m 700 /etc/quorvane
cp /usr/share/doc/quorvane/examples/station-primary.conf "$unit_settings"
install -m 600 /dev/null /etc/quorvane/source-password
systemd-analyze verify quorvane-station@primary.service >"$E2E_DIR/unit.txt" 2>&1 ||
  fail "the station's unit does not verify: $(cat "$E2E_DIR/unit.txt")"
[ ! -s "$E2E_DIR/unit.txt" ] || fail "systemd-analyze warns of the station's unit: $(cat "$E2E_DIR/unit.txt")"
rm -r /etc/quorvane
MADE_SETTINGS=""
metainfo=/usr/share/metainfo/example.c_seed_c41777a4.Quorvane.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$E2E_DIR/appstream.txt" 2>&1 ||
  fail "the AppStream metainfo does not validate: $(cat "$E2E_DIR/appstream.txt")"
[ "$(readlink -f "$SHARE/vera.ttf")" = /usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf ] ||
  fail "vera.ttf is not a link to Debian's font"
for size in 16 32 48 256; do
  [ "$(identify -format %wx%h "/usr/share/icons/hicolor/${size}x$size/apps/quorvane.png")" = "${size}x$size" ] ||
    fail "no ${size}x$size icon"
done

start_display
chmod 711 "$E2E_DIR"
alice=qvpkg-a-$$
bob=qvpkg-b-$$
add_user "$alice"
add_user "$bob"
alice_state="$(home_of "$alice")/.local/state/quorvane"
bob_state="$(home_of "$bob")/.local/state/quorvane"

step "the tools and the manual pages, as $alice"
[ "$(as_user "$alice" quorvane-tool --version)" = "quorvane-tool $version" ] ||
  fail "quorvane-tool --version from the PATH"
for program in quorvane quorvane-classic; do
  [ "$(as_user "$alice" "$program" --version)" = "$program $version" ] ||
    fail "$program --version through its launcher"
done
for page in quorvane quorvane-classic quorvane-tool; do
  as_user "$alice" man --warnings -l "/usr/share/man/man1/$page.1.gz" >"$E2E_DIR/man.txt" 2>"$E2E_DIR/man.err"
  [ ! -s "$E2E_DIR/man.err" ] || fail "man $page warns: $(cat "$E2E_DIR/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
    grep -q "^$section" "$E2E_DIR/man.txt" || fail "man $page has no $section"
  done
done
# Every command and option the tool's usage names is in its manual page.
as_user "$alice" man -l /usr/share/man/man1/quorvane-tool.1.gz >"$E2E_DIR/man.txt"
for word in $(quorvane-tool --help | grep -oE -- '--[a-z]+|^  [a-z]+'); do
  grep -qe "$word" "$E2E_DIR/man.txt" || fail "man quorvane-tool does not mention $word"
done

step "$alice plays from her home and her position is kept"
# shellcheck disable=SC2046 # the menu entry's words
start_as "$alice" $(menu_command quorvane)
window=$(wait_for_window "Q U O R V A N E")
wait_for_position 3 60 "$alice_state"
sound_played || fail "no sound"
quit "$window"
check_position_files "$alice_state" "$alice"
[ "$(readlink "$alice_state/drum_sample.wav")" = "$SHARE/drum_sample.wav" ] ||
  fail "the state directory does not link the installed drum kit"
[ -z "$(find "$SHARE" -name 'meas*')" ] || fail "a position file was written to $SHARE"
[ -z "$(find "$(home_of "$alice")" -name 'meas*.txt' -not -path "$alice_state/*")" ] ||
  fail "a position file outside the state directory"

step "$alice continues where she stopped"
start=$(stored_position "$alice_state")
quorvane-tool render --data "$SHARE" --start "$start" --measures 2 --out "$E2E_DIR/render.raw" \
  2>/dev/null || fail "render failed"
start_as "$alice" quorvane
window=$(wait_for_window "Q U O R V A N E")
wait_for_position $((start + 4)) 90 "$alice_state"
quit "$window"
"$QV_STREAM_MATCH" "$E2E_DIR/render.raw" "$E2E_DIR/sound.raw" >/dev/null ||
  fail "the second start did not continue from measure $start"

step "the first edition keeps the same position"
start=$(stored_position "$alice_state")
# shellcheck disable=SC2046 # the menu entry's words
start_as "$alice" $(menu_command quorvane-classic)
window=$(wait_for_window "Q U O R V A N E")
wait_for_position $((start + 2)) 90 "$alice_state"
quit "$window"
alice_position="$(cat "$alice_state/meas1.txt") $(cat "$alice_state/meas2.txt")"

step "$bob gets a position of his own"
start_as "$bob" quorvane
window=$(wait_for_window "Q U O R V A N E")
wait_for_position 2 60 "$bob_state"
quit "$window"
check_position_files "$bob_state" "$bob"
[ "$(stored_position "$bob_state")" -le 4 ] || fail "$bob did not start at the song's beginning"
[ "$(cat "$alice_state/meas1.txt") $(cat "$alice_state/meas2.txt")" = "$alice_position" ] ||
  fail "$bob's play changed $alice's position"

step "$bob in a directory of data files: it works there"
bob_data="$(home_of "$bob")/songs"
as_user "$bob" mkdir "$bob_data"
as_user "$bob" cp -s "$SHARE"/* "$bob_data/"
bob_position="$(cat "$bob_state/meas1.txt") $(cat "$bob_state/meas2.txt")"
RUN_DIR=$bob_data start_as "$bob" quorvane
window=$(wait_for_window "Q U O R V A N E")
wait_for_position 2 60 "$bob_data"
quit "$window"
check_position_files "$bob_data" "$bob"
[ "$(cat "$bob_state/meas1.txt") $(cat "$bob_state/meas2.txt")" = "$bob_position" ] ||
  fail "the play in a data directory changed the state directory"

step "$bob without a usable state directory: it plays, nothing is kept"
blocked="$(home_of "$bob")/blocked"
as_user "$bob" touch "$blocked"
scratch_parent="$E2E_DIR/tmp-$bob"
install -d -o "$bob" -m 700 "$scratch_parent"
RUN_ENV=(XDG_STATE_HOME="$blocked" TMPDIR="$scratch_parent")
start_as "$bob" quorvane
RUN_ENV=()
window=$(wait_for_window "Q U O R V A N E")
wait_for_sound_bytes $((2 * QV_MEASURE_BYTES)) 60
poll_until 10 "sound without a state directory" sound_played
quit "$window"
grep -q "the song position will not be kept" "$E2E_DIR/stderr.txt" || fail "no word about the position"
[ -z "$(ls -A "$scratch_parent")" ] || fail "the scratch directory was left behind"
[ "$(cat "$bob_state/meas1.txt") $(cat "$bob_state/meas2.txt")" = "$bob_position" ] ||
  fail "the state directory changed"

step "remove"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q quorvane >"$E2E_DIR/apt.log" 2>&1 ||
  fail "apt-get purge failed: $(cat "$E2E_DIR/apt.log")"
INSTALLED=""
# Directories that other packages share may stay; nothing else.
for file in "${package_files[@]}"; do
  [ -d "$file" ] && [ ! -L "$file" ] && continue
  [ ! -e "$file" ] && [ ! -L "$file" ] || fail "$file is left after removal"
done
left=$(find /usr -name '*quorvane*' 2>/dev/null)
[ -z "$left" ] || fail "left under /usr: $left"
echo "PASS in $SECONDS s"

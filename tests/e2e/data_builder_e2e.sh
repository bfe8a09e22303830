# quorvane-data on a machine without the General MIDI sound font (the
# font's directory hidden behind an empty one, in a mount namespace of the
# test's own): it names the font it cannot load and ends with status 1.
source "$(dirname "$0")/lib.sh"

QV_DATA_BUILDER="$QV_BUILD/data-builder/quorvane-data"
readonly SOUND_FONTS=/usr/share/sounds/sf2
unshare --map-root-user --mount sh -c 'mount -t tmpfs none "$1"' sh "$SOUND_FONTS" 2>"$E2E_DIR/err.txt" ||
  fail "no mount namespace to hide $SOUND_FONTS in: $(cat "$E2E_DIR/err.txt")"
status=0
unshare --map-root-user --mount sh -c 'mount -t tmpfs none "$1" && exec "$2" "$3"' sh \
  "$SOUND_FONTS" "$QV_DATA_BUILDER" "$E2E_DIR/data" >"$E2E_DIR/out.txt" 2>"$E2E_DIR/err.txt" ||
  status=$?
[ $status = 1 ] || fail "without the sound font: status $status, expected 1: $(cat "$E2E_DIR/err.txt")"
grep -q "^quorvane-data: cannot load the sound font $SOUND_FONTS/" "$E2E_DIR/err.txt" ||
  fail "no word about the sound font: $(cat "$E2E_DIR/err.txt")"
echo "PASS"

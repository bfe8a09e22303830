# Without a display quorvane says so and ends non-zero instead of hanging.
source "$(dirname "$0")/lib.sh"

prepare_data
unset DISPLAY
start_program quorvane
wait_for_exit 20
status=$EXIT_STATUS
[ "$status" != 0 ] || fail "status 0 without a display"
grep -qi "display" "$E2E_DIR/stderr.txt" || fail "no word about the display: $(cat "$E2E_DIR/stderr.txt")"
echo "PASS"

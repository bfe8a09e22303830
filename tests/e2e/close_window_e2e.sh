# Closing the window ends quorvane with status 0.
source "$(dirname "$0")/lib.sh"

start_display
prepare_data
start_program quorvane
window=$(wait_for_window "Q U O R V A N E")
wait_for_sound_bytes 1 60
"$QV_WM_CLOSE" "$window"
wait_for_exit 10
status=$EXIT_STATUS
[ "$status" = 0 ] || fail "closing the window ended with status $status"
echo "PASS"

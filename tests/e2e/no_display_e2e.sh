# Without a display quorvane says so and ends non-zero instead of hanging;
# asking either program for its usage or version needs no display at all.
source "$(dirname "$0")/lib.sh"

prepare_data
unset DISPLAY
start_program quorvane
wait_for_exit 20
status=$EXIT_STATUS
[ "$status" != 0 ] || fail "status 0 without a display"
grep -qi "display" "$E2E_DIR/stderr.txt" || fail "no word about the display: $(cat "$E2E_DIR/stderr.txt")"

version=$("$QV_TOOL" --version | cut -d' ' -f2)
for program in quorvane quorvane-classic; do
  binary=$QV_BUILD/src/$program
  out=$("$binary" --help 2>&1) || fail "$program --help ended with $?: $out"
  [[ $out == "usage: $program [--clean | --exact] [--prefer-clean] [--sleep MINUTES]"* ]] ||
    fail "$program --help printed: $out"
  out=$("$binary" --version 2>&1) || fail "$program --version ended with $?: $out"
  [ "$out" = "$program $version" ] || fail "$program --version printed '$out', not '$program $version'"
  status=0
  out=$("$binary" --bogus 2>&1) || status=$?
  [ "$status" = 2 ] || fail "$program --bogus ended with $status: $out"
  [[ $out == *"unknown option '--bogus'"* ]] || fail "$program --bogus printed: $out"
done
echo "PASS"

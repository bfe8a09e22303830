# A day of music (21600 measures) rendered from three starts - the song's
# first measure, a position deep in pi, and one just below zero whose
# measures wrap around 2^32 - twice each, side by side: both runs give the
# same bytes, and the peak memory of a day stays that of a short render.
source "$(dirname "$0")/../e2e/lib.sh"

readonly MEASURES=${QV_LONG_MEASURES:-21600}
readonly SHORT_MEASURES=100
readonly GROWTH_KIB=8192  # what a day may add to the short render's peak
readonly STARTS=(1 100000 -64)
QV_PEAK="$QV_BUILD/tests/peak_memory"

# render START MEASURES NAME: renders through a FIFO into sha256sum; leaves
# NAME.sum and NAME.peak (KiB) behind.
render() {
  local start=$1 measures=$2 name=$E2E_DIR/$3 hasher
  rm -f "$name.raw"
  mkfifo "$name.raw"
  sha256sum <"$name.raw" | cut -d' ' -f1 >"$name.sum" &
  hasher=$!
  "$QV_PEAK" "$QV_TOOL" render --data "$QV_DATA" --start "$start" --measures "$measures" \
    --out "$name.raw" 2>"$name.err" || fail "render from $start: $(cat "$name.err")"
  wait "$hasher"
  sed -n 's/^peak_kib //p' "$name.err" >"$name.peak"
}

render 1 $SHORT_MEASURES short
short_peak=$(cat "$E2E_DIR/short.peak")
echo "a render of $SHORT_MEASURES measures peaks at $short_peak KiB"

for start in "${STARTS[@]}"; do
  began=$(date +%s)
  render "$start" "$MEASURES" first &
  first=$!
  render "$start" "$MEASURES" second
  wait "$first" || exit 1
  sum=$(cat "$E2E_DIR/first.sum")
  [ "$(cat "$E2E_DIR/second.sum")" = "$sum" ] || fail "two renders from $start differ"
  [ "$sum" != "$(sha256sum </dev/null | cut -d' ' -f1)" ] || fail "the render from $start is empty"
  for run in first second; do
    peak=$(cat "$E2E_DIR/$run.peak")
    [ "$peak" -le $((short_peak + GROWTH_KIB)) ] ||
      fail "from $start the peak memory grew to $peak KiB (a short render: $short_peak KiB)"
  done
  echo "from $start: $MEASURES measures twice in $(($(date +%s) - began)) s, sha256 $sum," \
    "peaks $(cat "$E2E_DIR/first.peak") and $(cat "$E2E_DIR/second.peak") KiB"
done
echo "PASS"

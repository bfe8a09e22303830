# A listener decodes 20 s of each codec from a real icecast2, and what it
# hears is the song: FLAC frame for frame what `render` makes from the
# station's start, Opus and Vorbis close to it. Prints the delay from the
# live position to what the listener hears.
source "$(dirname "$0")/radio_lib.sh"

readonly SECONDS_HEARD=20
port=$(free_port)
start_icecast server "$port"
for codec in flac opus vorbis; do
  start_station "$codec" server "$port" "/$codec.ogg" --codec "$codec"
done
for codec in flac opus vorbis; do
  eval "start_$codec=$(wait_for_join "$codec")"
done
sleep 2  # a second of sound beyond the burst a new listener gets

listeners=()
for codec in flac opus vorbis; do
  listen "$port" "/$codec.ogg" $SECONDS_HEARD "$E2E_DIR/$codec.raw" >"$E2E_DIR/$codec.live" &
  listeners+=("$!")
done
wait "${listeners[@]}"
for codec in flac opus vorbis; do
  [ "$(file_size "$E2E_DIR/$codec.raw")" -eq $((SECONDS_HEARD * 176400)) ] ||
    fail "$codec: the listener got $(file_size "$E2E_DIR/$codec.raw") bytes: $(cat "$E2E_DIR/$codec.raw.err")"
done

# One render serves every station that started at the same measure.
for codec in flac opus vorbis; do
  start_var="start_$codec"
  start=${!start_var}
  measures=$(( ($(cat "$E2E_DIR/$codec.live") / 176400 + 1) - start + 1 + SECONDS_HEARD / 4 + 4))
  [ -f "$E2E_DIR/render-$start.raw" ] || render_from "$start" "$measures" "$E2E_DIR/render-$start.raw"
  line=$(match "$start" "$E2E_DIR/render-$start.raw" "$E2E_DIR/$codec.raw" "$(cat "$E2E_DIR/$codec.live")")
  echo "$codec: $line"
  heard_at=$(( (start - 1) * 176400 + $(field lag "$line") ))
  awk -v d=$(( $(cat "$E2E_DIR/$codec.live") - heard_at )) -v c="$codec" \
    'BEGIN { printf "%s: the listener starts %.2f s behind the live position\n", c, d / 44100 }'
  case $codec in
    flac)
      [ "$(field differing "$line")" = 0 ] || fail "flac: the decoded sound differs from the render"
      ;;
    opus)
      awk -v c="$(field correlation "$line")" 'BEGIN { exit !(c >= 0.9) }' ||
        fail "opus: correlation $(field correlation "$line") with the render"
      ;;
    vorbis)
      # Each measure is a chain of its own; ffmpeg shifts a few hundred frames
      # at some chain starts, so every second is aligned on its own. Vorbis
      # keeps less of the bright chords than Opus does (about 0.84 here); a
      # wrong measure or a wrong song stays under 0.4.
      awk -v c="$(field median_second "$line")" 'BEGIN { exit !(c >= 0.75) }' ||
        fail "vorbis: median correlation $(field median_second "$line") of a second with the render"
      ;;
  esac
done
for codec in flac opus vorbis; do
  ! grep -q "late:" "$E2E_DIR/$codec.log" || echo "note: $codec: $(grep -m1 "late:" "$E2E_DIR/$codec.log")"
done
echo "PASS"

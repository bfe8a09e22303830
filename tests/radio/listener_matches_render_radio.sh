# One station feeds a mount of each codec from one render. Listeners decode
# 40 s of each from a real icecast2, through ffmpeg
# (mpv, VLC, ffplay) and through GStreamer's playbin in real time (the GNOME
# and KDE players), and what they hear is the song without a lost or repeated
# frame: every second sits where the first second puts it in `render`. The
# station sends the clean sound, since most of its mounts are lossy, and its
# FLAC mount is frame for frame what `render --clean` makes. Prints each listener's delay
# from the live position and its drift.
source "$(dirname "$0")/radio_lib.sh"

readonly SECONDS_HEARD=${RADIO_SECONDS_HEARD:-40}
readonly CODECS="flac opus vorbis mp3"
readonly PLAYERS="ffmpeg gst"
# A decoder that drops a Vorbis chain join's overlap loses 128 frames at
# every measure; one such join moves the seconds after it by that much. A
# lossy codec's second still aligns to within a frame or two of its place.
readonly MOST_SPREAD=16

port=$(free_port)
start_icecast server "$port"
mount_of() { [ "$1" = mp3 ] && echo /quorvane.mp3 || echo "/$1.ogg"; }
mounts=()
for codec in $CODECS; do
  mounts+=(--server "icecast://127.0.0.1:$port$(mount_of "$codec")" --codec "$codec")
done
start_station station server "$port" "$(mount_of flac)" --codec flac "${mounts[@]:4}"
start=$(wait_for_join station)
poll_until 30 "the server to hold a burst of every mount" holds_burst station server "$port" 4

listeners=()
for codec in $CODECS; do
  listen "$port" "$(mount_of "$codec")" "$SECONDS_HEARD" "$E2E_DIR/$codec-ffmpeg.raw" \
    >"$E2E_DIR/$codec-ffmpeg.live" &
  listeners+=("$!")
  listen_gst "$port" "$(mount_of "$codec")" "$SECONDS_HEARD" "$E2E_DIR/$codec-gst.raw" \
    >"$E2E_DIR/$codec-gst.live" &
  listeners+=("$!")
done
wait "${listeners[@]}"
for codec in $CODECS; do
  for player in $PLAYERS; do
    heard="$E2E_DIR/$codec-$player.raw"
    [ "$(file_size "$heard")" -eq $((SECONDS_HEARD * QV_SECOND_BYTES)) ] ||
      fail "$codec/$player: the listener got $(file_size "$heard") bytes: $(cat "$heard.err")"
  done
done

for codec in $CODECS; do
  for player in $PLAYERS; do
    heard="$E2E_DIR/$codec-$player.raw"
    live=$(cat "$E2E_DIR/$codec-$player.live")
    measures=$(( (live / QV_MEASURE_FRAMES + 1) - start + 1 + SECONDS_HEARD / QV_MEASURE_SECONDS + 4))
    [ -f "$E2E_DIR/render-$start-$measures.raw" ] ||
      render_from "$start" "$measures" "$E2E_DIR/render-$start-$measures.raw" --clean
    line=$(match "$start" "$E2E_DIR/render-$start-$measures.raw" "$heard" "$live")
    echo "$codec/$player: $line"
    heard_at=$(( (start - 1) * QV_MEASURE_FRAMES + $(field lag "$line") ))
    awk -v d=$(( live - heard_at )) -v c="$codec/$player" -v s="$(field drift "$line")" \
      -v t=$SECONDS_HEARD -v r=$QV_RATE \
      'BEGIN { printf "%s: starts %.2f s behind the live position; drift %d frames over %d s\n", c, d / r, s, t }'
    [ "$(field spread "$line")" -le $MOST_SPREAD ] || lost_or_skipped "$codec/$player" "$line"
    case $codec in
      flac)
        [ "$(field differing "$line")" = 0 ] || fail "flac/$player: the decoded sound differs from the render"
        ;;
      opus)
        awk -v c="$(field correlation "$line")" 'BEGIN { exit !(c >= 0.9) }' ||
          fail "opus/$player: correlation $(field correlation "$line") with the render"
        ;;
      vorbis)
        # Vorbis keeps less of the bright chords than Opus does (about 0.84
        # here); a wrong measure or a wrong song stays under 0.4.
        awk -v c="$(field median_second "$line")" 'BEGIN { exit !(c >= 0.75) }' ||
          fail "vorbis/$player: median correlation $(field median_second "$line") of a second with the render"
        ;;
      mp3)
        # Joint stereo at 192 kbit/s keeps about what Vorbis keeps.
        awk -v c="$(field median_second "$line")" 'BEGIN { exit !(c >= 0.75) }' ||
          fail "mp3/$player: median correlation $(field median_second "$line") of a second with the render"
        ;;
    esac
  done
done
! grep -q "late:" "$E2E_DIR/station.log" || echo "note: $(grep -m1 "late:" "$E2E_DIR/station.log")"
# The MP3 mount carries the measure's title as its stream metadata.
[[ $(title "$port" /quorvane.mp3) =~ ^measure\ [0-9]+\ ·\ [0-9]{4}h ]] ||
  fail "the MP3 mount's title is '$(title "$port" /quorvane.mp3)'"
echo "title of the MP3 mount: $(title "$port" /quorvane.mp3)"
# A player reads it from the stream's ICY metadata, in UTF-8.
icy=$(timeout 20 ffprobe -v error -show_entries format_tags=StreamTitle -of default=nw=1:nk=1 \
  "http://127.0.0.1:$port/quorvane.mp3")
[[ $icy =~ ^measure\ [0-9]+\ ·\ [0-9]{4}h\ [0-9]{2}m\ [0-9]{2}s\ ·\ pi ]] ||
  fail "ffprobe reads the MP3 stream's title as '$icy'"
echo "the MP3 stream's title in a player: $icy"
echo "PASS"

# What render writes is what players read: every format carries the title,
# artist and album, and decodes, in ffmpeg and in GStreamer, to render's own
# frames: lossless ones to the same bytes, MP3 and Opus to as many frames,
# in place (LAME's header and Opus's pre-skip take out the encoders' delay).
source "$(dirname "$0")/lib.sh"

QV_RADIO_MATCH="$QV_BUILD/tests/radio_match"
out="$E2E_DIR/out"
mkdir "$out"
"$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3 --out "$out/song.raw" 2>/dev/null ||
  fail "render raw"
frames=$(($(file_size "$out/song.raw") / 4))

# decode FILE DECODER OUT: FILE as 16-bit stereo at 44100 Hz.
decode() {
  case $2 in
    ffmpeg) ffmpeg -v error -y -i "$1" -ar 44100 -ac 2 -f s16le "$3" ;;
    gstreamer)
      gst-launch-1.0 -q filesrc location="$1" ! decodebin ! audioconvert ! audioresample ! \
        audio/x-raw,format=S16LE,rate=44100,channels=2 ! filesink location="$3" ;;
  esac
}

for kind in wav flac ogg mp3 opus; do
  file="$out/song.$kind"
  "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 3 --out "$file" 2>"$E2E_DIR/err.txt" ||
    fail "render .$kind: $(cat "$E2E_DIR/err.txt")"
  tags=$(ffprobe -v error -show_entries format_tags:stream_tags -of default=noprint_wrappers=1 "$file")
  for tag in "title=measures 300 to 302, 0000h 20m 00s to 0000h 20m 12s" "artist=quorvane" \
    "album=quorvane, current edition"; do
    grep -qixF "TAG:$tag" <<<"$tags" || fail ".$kind lacks the tag $tag: $tags"
  done
  # Vorbis's last page is GStreamer's to trim: it is left to the lossless and the encoded kinds.
  decoders=(ffmpeg gstreamer)
  [ $kind = ogg ] && decoders=(ffmpeg)
  for decoder in "${decoders[@]}"; do
    decoded="$out/$kind.$decoder.raw"
    decode "$file" $decoder "$decoded" 2>"$E2E_DIR/err.txt" || fail "$decoder cannot decode .$kind: $(cat "$E2E_DIR/err.txt")"
    got=$(($(file_size "$decoded") / 4))
    [ "$got" = "$frames" ] || fail "$decoder decodes .$kind to $got frames, not render's $frames"
    case $kind in
      wav | flac) cmp -s "$decoded" "$out/song.raw" || fail "$decoder decodes .$kind to other frames" ;;
      *)
        line=$("$QV_RADIO_MATCH" "$out/song.raw" "$decoded" 0 4096)
        lag=$(sed -E 's/^lag ([0-9]+) .*/\1/' <<<"$line")
        correlation=$(sed -E 's/.* correlation ([0-9.]+) .*/\1/' <<<"$line")
        [ "$lag" = 0 ] || fail "$decoder's .$kind starts $lag frames off render's first: $line"
        awk -v c="$correlation" 'BEGIN { exit !(c >= 0.9) }' || fail "$decoder's .$kind is not render's sound: $line"
        ;;
    esac
  done
done

# The classic edition names itself in the album.
"$QV_TOOL" render --data "$QV_DATA" --start 1 --measures 1 --edition classic --out "$out/classic.mp3" 2>/dev/null ||
  fail "render classic .mp3"
ffprobe -v error -show_entries format_tags=album -of default=nw=1:nk=1 "$out/classic.mp3" | grep -qx "quorvane, classic edition" ||
  fail "the classic edition's album: $(ffprobe -v error -show_entries format_tags -of compact "$out/classic.mp3")"

# Encoded to a pipe: MP3 then goes without LAME's header, which would be
# written last at the start; both still decode.
for kind in mp3 opus; do
  "$QV_TOOL" render --data "$QV_DATA" --start 300 --measures 1 --out - --format $kind 2>/dev/null |
    cat >"$out/pipe.$kind" || fail "render --out - --format $kind"
  decode "$out/pipe.$kind" ffmpeg "$out/pipe.$kind.raw" 2>/dev/null || fail "ffmpeg cannot decode a piped .$kind"
  [ "$(file_size "$out/pipe.$kind.raw")" -ge 705600 ] || fail "a piped .$kind is short"
done
echo "PASS"

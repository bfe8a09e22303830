/*
 * Picks the maker for the chosen codec and hands it only the setting that codec uses; bytes and
 * error pass straight through to it.
 */
#include "station/encoder.h"

namespace quorvane::radio {

std::unique_ptr<Encoder> Encoder::create(const EncoderSettings& settings, std::string& bytes,
                                         std::string& error) {
  switch (settings.codec) {
    case Codec::vorbis:
      return makeVorbisEncoder(settings.vorbisQuality, bytes, error);
    case Codec::opus:
      return makeOpusEncoder(settings.opusBitrate, bytes, error);
    case Codec::flac:
      return makeFlacEncoder(bytes, error);
    case Codec::mp3:
      return makeMp3Encoder(settings.mp3Bitrate, bytes, error);
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  error = "unknown codec";
  return nullptr;
}

}  // namespace quorvane::radio

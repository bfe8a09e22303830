#include "station/ogg_encoder.h"

namespace quorvane::radio {

std::unique_ptr<OggEncoder> OggEncoder::create(const EncoderSettings& settings,
                                               std::string& error) {
  switch (settings.codec) {
    case Codec::vorbis:
      return makeVorbisEncoder(settings.vorbisQuality, error);
    case Codec::opus:
      return makeOpusEncoder(settings.opusBitrate, error);
    case Codec::flac:
      return makeFlacEncoder(error);
  }
  error = "unknown codec";
  return nullptr;
}

}  // namespace quorvane::radio

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "command.h"
#include "editions/edition.h"
#include "station/icecast_target.h"
#include "station/ogg_encoder.h"

namespace quorvane::tool {

// The source password is never an argument, where `ps` would show it: it
// comes from a file or from this variable.
inline constexpr const char* kPasswordVariable = "QUORVANE_SOURCE_PASSWORD";

struct StreamOptions {
  std::string dataDirectory;
  radio::IcecastTarget target;
  std::string passwordFile;             // empty: the variable
  std::optional<int32_t> privateStart;  // nothing: the live song
  const Edition* edition = nullptr;
  radio::EncoderSettings encoder;
};

// Parses --data DIR --server URL [--password-file FILE] [--live | --start T]
// [--edition NAME] [--codec vorbis|opus|flac] [--quality Q] [--bitrate KBPS].
// Says what is wrong and returns nothing when they do not describe a station.
std::optional<StreamOptions> parseStreamOptions(Arguments args);

// The first line of the file, or of the variable when no file is given;
// nothing, with `error` set, when there is none or it is empty.
std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error);

}  // namespace quorvane::tool

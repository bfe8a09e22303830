#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "editions/edition.h"
#include "station/encoder.h"
#include "station/icecast_target.h"

namespace quorvane::tool {

// The source password is never an argument, where `ps` would show it: it
// comes from a file or from this variable.
inline constexpr const char* kPasswordVariable = "QUORVANE_SOURCE_PASSWORD";

// One mount the station feeds, and how its sound is encoded.
struct MountOptions {
  radio::IcecastTarget target;
  radio::EncoderSettings encoder;
};

struct StreamOptions {
  std::string dataDirectory;
  radio::IcecastTarget target;
  std::string passwordFile;             // empty: the variable
  std::optional<int32_t> privateStart;  // nothing: the live song
  const Edition* edition = nullptr;
  radio::EncoderSettings encoder;
  // The mounts after the first (target and encoder above), each fed the
  // same render; all on the first one's password.
  std::vector<MountOptions> moreMounts;
  // The clean sound, for every mount: the default unless every mount is
  // FLAC.
  bool clean = true;
};

// Parses --data DIR --server URL [--password-file FILE] [--live | --start T]
// [--edition NAME] [--codec vorbis|opus|flac|mp3] [--quality Q]
// [--bitrate KBPS] [--clean | --exact], then any number of further mounts, each
// --server URL [--codec C] [--quality Q] [--bitrate KBPS].
// Says what is wrong and returns nothing when they do not describe a station.
std::optional<StreamOptions> parseStreamOptions(Arguments args);

// The first line of the file, or of the variable when no file is given;
// nothing, with `error` set (naming the file and why), when there is none or
// it is empty, or the file is not a regular file of at most 4096 bytes.
// `warning` is set when others than the file's owner may read it.
std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error,
                                              std::string& warning);

}  // namespace quorvane::tool

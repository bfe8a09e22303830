#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "editions/edition.h"
#include "station/broadcast.h"

namespace quorvane::tool {

// The source password is never an argument, where `ps` would show it: it
// comes from a file or from this variable.
inline constexpr const char* kPasswordVariable = "QUORVANE_SOURCE_PASSWORD";

struct StreamOptions {
  std::string dataDirectory;
  std::string passwordFile;             // empty: the variable
  std::optional<int32_t> privateStart;  // nothing: the live song
  const Edition* edition = nullptr;
  // One or more, each fed the same render, all on one password.
  std::vector<radio::Mount> mounts;
  // The clean sound, for every mount: the default unless every mount is
  // FLAC.
  bool clean = true;
};

// Parses the station's options, --data DIR [--password-file FILE]
// [--live | --start T] [--edition NAME] [--clean | --exact], and one group
// of mount options per mount, each --server URL [--codec vorbis|opus|flac|mp3]
// [--quality Q] [--bitrate KBPS]. The station's options go anywhere before
// the second --server, among the first mount's; each further --server begins
// a mount, which takes only its own options.
// Says what is wrong and returns nothing when they do not describe a station.
std::optional<StreamOptions> parseStreamOptions(Arguments args);

// The first line of the file, or of the variable when no file is given;
// nothing, with `error` set (naming the file and why), when there is none or
// it is empty, or the file is not a regular file of at most 4096 bytes.
// `warning` is set when others than the file's owner may read it.
std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error,
                                              std::string& warning);

}  // namespace quorvane::tool

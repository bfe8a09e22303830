/*
 * Turns the arguments of the stream command into a StreamOptions and fetches the source password
 * separately. parseStreamOptions collects raw strings through an option table, checks which are
 * missing or in conflict, then converts them one at a time, so the first bad value decides the
 * message. Its result carries only the path of the password file; readSourcePassword takes that
 * path and opens the file, or reads the environment variable when the path is empty. Options left
 * out keep the defaults of StreamOptions, apart from edition and codec, whose defaults are chosen
 * here by name.
 */
#include "stream_options.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "option_table.h"
#include "song_options.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "stream";

// The whole text has to be a number: end equals text when nothing could be read, and stops short
// of the terminator for input such as "5x".
std::optional<double> parseDecimal(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error) {
  std::string password;
  if (passwordFile.empty()) {
    const char* value = std::getenv(kPasswordVariable);
    // A variable that is set but empty counts as not set.
    if (value == nullptr || *value == '\0') {
      error =
          std::string("no source password: give --password-file FILE or set ") + kPasswordVariable;
      return std::nullopt;
    }
    password = value;
  } else {
    std::ifstream file(passwordFile);
    if (!file) {
      error = "cannot read the password file '" + passwordFile + "'";
      return std::nullopt;
    }
    // getline drops the newline but keeps the carriage return of a file with CRLF line ends, which
    // would otherwise become the last character of the password. An empty file and a blank first
    // line both leave the string empty and are refused below.
    std::getline(file, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.empty()) {
      error = "the password file '" + passwordFile + "' holds no password on its first line";
      return std::nullopt;
    }
  }
  return password;
}

std::optional<StreamOptions> parseStreamOptions(Arguments args) {
  const char* data = nullptr;
  const char* server = nullptr;
  const char* passwordFile = nullptr;
  const char* start = nullptr;
  const char* edition = nullptr;
  const char* codec = nullptr;
  const char* quality = nullptr;
  const char* bitrate = nullptr;
  bool live = false;
  // Kept in a named string because the table is given a pointer into it, which must stay valid
  // until readOptions returns.
  const std::string passwordRefusal =
      std::string(
          "a password is never given on the command line, where others can see it; "
          "use --password-file FILE or ") +
      kPasswordVariable;
  const Option table[] = {
      valueOption("--data", data),
      valueOption("--server", server),
      valueOption("--password-file", passwordFile),
      flagOption("--live", live),
      valueOption("--start", start),
      valueOption("--edition", edition),
      valueOption("--codec", codec),
      valueOption("--quality", quality),
      valueOption("--bitrate", bitrate),
      refusedOption("--password", passwordRefusal.c_str()),
  };
  if (!readOptions(args, kCommand, table)) return std::nullopt;
  if (data == nullptr || server == nullptr)
    return optionError(kCommand, "--data and --server are required");
  // With neither option privateStart stays empty, which means the live song, so --live only spells
  // out the default.
  if (live && start != nullptr)
    return optionError(kCommand, "--live and --start exclude each other");

  StreamOptions options;
  if (!isDirectory(data))
    return optionError(kCommand, "data directory '%s' not found", data);
  options.dataDirectory = data;
  std::string error;
  std::optional<radio::IcecastTarget> target = radio::parseIcecastUrl(
      server, std::string("give it with --password-file or ") + kPasswordVariable + " instead",
      error);
  if (!target) return optionError(kCommand, "%s", error.c_str());
  options.target = *target;
  if (passwordFile != nullptr) options.passwordFile = passwordFile;
  if (start != nullptr) {
    options.privateStart = parseMeasureNumber(start);
    if (!options.privateStart) {
      return optionError(kCommand, "--start '%s' is not a measure number (%s)", start,
                         kMeasureNumberRange);
    }
  }
  options.edition = editionNamed(edition != nullptr ? edition : "current");
  if (options.edition == nullptr) {
    return optionError(kCommand, "unknown edition '%s' (available: current, classic)", edition);
  }
  const std::string_view codecName = codec != nullptr ? codec : "vorbis";
  if (codecName == "vorbis") {
    options.encoder.codec = radio::Codec::vorbis;
  } else if (codecName == "opus") {
    options.encoder.codec = radio::Codec::opus;
  } else if (codecName == "flac") {
    options.encoder.codec = radio::Codec::flac;
  } else {
    // codec is not null here, since the default name "vorbis" is matched above.
    return optionError(kCommand, "unknown codec '%s' (available: vorbis, opus, flac)", codec);
  }
  if (quality != nullptr) {
    // Checked after the default codec is applied, so --quality works without --codec, while
    // --bitrate needs --codec opus spelled out.
    if (options.encoder.codec != radio::Codec::vorbis)
      return optionError(kCommand, "--quality is for --codec vorbis");
    const std::optional<double> value = parseDecimal(quality);
    if (!value || *value < 0.0 || *value > 10.0) {
      return optionError(kCommand, "--quality '%s' is not a number from 0 to 10", quality);
    }
    options.encoder.vorbisQuality = *value;
  }
  if (bitrate != nullptr) {
    if (options.encoder.codec != radio::Codec::opus)
      return optionError(kCommand, "--bitrate is for --codec opus");
    const std::optional<int> value = parseWhole<int>(bitrate);
    if (!value || *value < 6 || *value > 510) {
      return optionError(kCommand, "--bitrate '%s' is not a number of kbit/s from 6 to 510",
                         bitrate);
    }
    options.encoder.opusBitrate = *value;
  }
  return options;
}

}  // namespace quorvane::tool

#include "stream_options.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <regex>
#include <string_view>

#include "song_options.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "stream";

__attribute__((format(printf, 1, 2))) std::nullopt_t fail(const char* format, ...) {
  va_list values;
  va_start(values, format);
  reportOptionError(kCommand, format, values);
  va_end(values);
  return std::nullopt;
}

std::optional<double> parseDecimal(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

std::optional<IcecastTarget> parseIcecastUrl(const std::string& url, std::string& error) {
  // Host names, IPv4 addresses and mounts of plain characters only: they go
  // into an HTTP request line.
  static const std::regex kUrl(
      "icecast://(?:([A-Za-z0-9._-]+)(:[^@]*)?@)?([A-Za-z0-9.-]+)(?::([0-9]{1,5}))?"
      "(/[A-Za-z0-9._~-]+(?:/[A-Za-z0-9._~-]+)*)");
  std::smatch parts;
  if (!std::regex_match(url, parts, kUrl)) {
    error = "'" + url + "' is not icecast://HOST:PORT/MOUNT";
    return std::nullopt;
  }
  if (parts[2].matched) {
    error = "the server address holds a password; give it with --password-file or " +
            std::string(kPasswordVariable) + " instead";
    return std::nullopt;
  }
  IcecastTarget target;
  if (parts[1].matched) target.user = parts[1];
  target.host = parts[3];
  if (parts[4].matched) {
    const std::optional<int> port = parseWhole<int>(parts[4].str());
    if (!port || *port < 1 || *port > 65535) {
      error = "port " + parts[4].str() + " is not from 1 to 65535";
      return std::nullopt;
    }
    target.port = static_cast<uint16_t>(*port);
  }
  target.mount = parts[5];
  return target;
}

std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error) {
  std::string password;
  if (passwordFile.empty()) {
    const char* value = std::getenv(kPasswordVariable);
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
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--live") {
      if (live) return fail("--live given twice");
      live = true;
      continue;
    }
    const char** target = name == "--data"            ? &data
                          : name == "--server"        ? &server
                          : name == "--password-file" ? &passwordFile
                          : name == "--start"         ? &start
                          : name == "--edition"       ? &edition
                          : name == "--codec"         ? &codec
                          : name == "--quality"       ? &quality
                          : name == "--bitrate"       ? &bitrate
                                                      : nullptr;
    if (name == "--password") {
      return fail(
          "a password is never given on the command line, where others can see it; "
          "use --password-file FILE or %s",
          kPasswordVariable);
    }
    if (target == nullptr) return fail("unknown option '%s'", args[i]);
    if (*target != nullptr) return fail("%s given twice", args[i]);
    if (i + 1 == args.size()) return fail("%s needs a value", args[i]);
    *target = args[++i];
  }
  if (data == nullptr || server == nullptr) return fail("--data and --server are required");
  if (live && start != nullptr) return fail("--live and --start exclude each other");

  StreamOptions options;
  if (!isDirectory(data)) return fail("data directory '%s' not found", data);
  options.dataDirectory = data;
  std::string error;
  std::optional<IcecastTarget> target = parseIcecastUrl(server, error);
  if (!target) return fail("%s", error.c_str());
  options.target = *target;
  if (passwordFile != nullptr) options.passwordFile = passwordFile;
  if (start != nullptr) {
    options.privateStart = parseMeasureNumber(start);
    if (!options.privateStart) {
      return fail("--start '%s' is not a measure number (%s)", start, kMeasureNumberRange);
    }
  }
  options.edition = editionNamed(edition != nullptr ? edition : "current");
  if (options.edition == nullptr) {
    return fail("unknown edition '%s' (available: current, classic)", edition);
  }
  const std::string_view codecName = codec != nullptr ? codec : "vorbis";
  if (codecName == "vorbis") {
    options.encoder.codec = Codec::vorbis;
  } else if (codecName == "opus") {
    options.encoder.codec = Codec::opus;
  } else if (codecName == "flac") {
    options.encoder.codec = Codec::flac;
  } else {
    return fail("unknown codec '%s' (available: vorbis, opus, flac)", codec);
  }
  if (quality != nullptr) {
    if (options.encoder.codec != Codec::vorbis) return fail("--quality is for --codec vorbis");
    const std::optional<double> value = parseDecimal(quality);
    if (!value || *value < 0.0 || *value > 10.0) {
      return fail("--quality '%s' is not a number from 0 to 10", quality);
    }
    options.encoder.vorbisQuality = *value;
  }
  if (bitrate != nullptr) {
    if (options.encoder.codec != Codec::opus) return fail("--bitrate is for --codec opus");
    const std::optional<int> value = parseWhole<int>(bitrate);
    if (!value || *value < 6 || *value > 510) {
      return fail("--bitrate '%s' is not a number of kbit/s from 6 to 510", bitrate);
    }
    options.encoder.opusBitrate = *value;
  }
  return options;
}

}  // namespace quorvane::tool

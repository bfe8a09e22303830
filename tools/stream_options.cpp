#include "stream_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "option_table.h"
#include "song_options.h"

namespace quorvane::tool {

namespace {

constexpr const char* kCommand = "stream";

std::optional<double> parseDecimal(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // strtod takes "nan" and "inf" too, which no setting can mean.
  if (end == text || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A password file is small: the password on its first line, perhaps a
// comment after. Anything longer, or anything but a regular file (a link to
// /dev/zero, a FIFO nothing writes to), is a mistake to say, not to read.
constexpr size_t kMostPasswordFileBytes = 4096;

std::optional<std::string> readPasswordLine(const std::string& path, std::string& error,
                                            std::string& warning) {
  const std::string named = "the password file '" + path + "'";
  // Non-blocking, so that a FIFO is never waited on before it is seen to be one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + named + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  const int reason = errno;
  std::string text(kMostPasswordFileBytes + 1, '\0');
  size_t got = 0;
  if (known && S_ISREG(status.st_mode) &&
      static_cast<uint64_t>(status.st_size) <= kMostPasswordFileBytes) {
    while (got < text.size()) {
      const ssize_t part = ::read(fd, text.data() + got, text.size() - got);
      if (part < 0 && errno == EINTR) continue;
      if (part <= 0) break;
      got += static_cast<size_t>(part);
    }
  }
  ::close(fd);
  if (!known) {
    error = "cannot read " + named + ": " + std::strerror(reason);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    error = named + " is not a regular file";
    return std::nullopt;
  }
  if (static_cast<uint64_t>(status.st_size) > kMostPasswordFileBytes ||
      got > kMostPasswordFileBytes) {
    error = named + " is larger than " + std::to_string(kMostPasswordFileBytes) +
            " bytes; it holds the password on its first line";
    return std::nullopt;
  }
  if ((status.st_mode & 077) != 0) {
    warning = named + " can be read by others than its owner; chmod 600 it";
  }
  text.resize(got);
  std::string password = text.substr(0, text.find('\n'));
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    error = named + " holds no password on its first line";
    return std::nullopt;
  }
  if (password.find('\0') != std::string::npos) {
    error = named + " holds a NUL byte on its first line, which no password holds";
    return std::nullopt;
  }
  return password;
}

}  // namespace

std::optional<std::string> readSourcePassword(const std::string& passwordFile, std::string& error,
                                              std::string& warning) {
  std::string password;
  warning.clear();
  if (passwordFile.empty()) {
    const char* value = std::getenv(kPasswordVariable);
    if (value == nullptr || *value == '\0') {
      error =
          std::string("no source password: give --password-file FILE or set ") + kPasswordVariable;
      return std::nullopt;
    }
    password = value;
  } else {
    std::optional<std::string> line = readPasswordLine(passwordFile, error, warning);
    if (!line) return std::nullopt;
    password = std::move(*line);
  }
  return password;
}

namespace {

std::optional<StreamOptions> parseFirstMount(Arguments args) {
  const char* data = nullptr;
  const char* server = nullptr;
  const char* passwordFile = nullptr;
  const char* start = nullptr;
  const char* edition = nullptr;
  const char* codec = nullptr;
  const char* quality = nullptr;
  const char* bitrate = nullptr;
  bool live = false;
  bool clean = false;
  bool exact = false;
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
      flagOption("--clean", clean),
      flagOption("--exact", exact),
      refusedOption("--password", passwordRefusal.c_str()),
  };
  if (!readOptions(args, kCommand, table)) return std::nullopt;
  if (data == nullptr || server == nullptr)
    return optionError(kCommand, "--data and --server are required");
  if (live && start != nullptr)
    return optionError(kCommand, "--live and --start exclude each other");

  StreamOptions options;
  if (!isDirectory(data)) return optionError(kCommand, "data directory '%s' not found", data);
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
  } else if (codecName == "mp3") {
    options.encoder.codec = radio::Codec::mp3;
  } else {
    return optionError(kCommand, "unknown codec '%s' (available: vorbis, opus, flac, mp3)", codec);
  }
  if (quality != nullptr) {
    if (options.encoder.codec != radio::Codec::vorbis)
      return optionError(kCommand, "--quality is for --codec vorbis");
    const std::optional<double> value = parseDecimal(quality);
    if (!value || *value < 0.0 || *value > 10.0) {
      return optionError(kCommand, "--quality '%s' is not a number from 0 to 10", quality);
    }
    options.encoder.vorbisQuality = *value;
  }
  if (bitrate != nullptr && options.encoder.codec == radio::Codec::mp3) {
    // The bit rates an MP3 stream at 44100 Hz can have.
    const std::optional<int> value = parseWhole<int>(bitrate);
    constexpr int kRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    if (!value || std::find(std::begin(kRates), std::end(kRates), *value) == std::end(kRates)) {
      return optionError(kCommand,
                         "--bitrate '%s' is not an MP3 bit rate (32 40 48 56 64 80 96 112 128 "
                         "160 192 224 256 320)",
                         bitrate);
    }
    options.encoder.mp3Bitrate = *value;
  } else if (bitrate != nullptr) {
    if (options.encoder.codec != radio::Codec::opus)
      return optionError(kCommand, "--bitrate is for --codec opus or mp3");
    const std::optional<int> value = parseWhole<int>(bitrate);
    if (!value || *value < 6 || *value > 510) {
      return optionError(kCommand, "--bitrate '%s' is not a number of kbit/s from 6 to 510",
                         bitrate);
    }
    options.encoder.opusBitrate = *value;
  }
  if (clean && exact) return optionError(kCommand, "--clean and --exact exclude each other");
  // A lossy codec's decoder overshoots a sound that reaches full scale and
  // clips: those mounts get the clean sound unless asked otherwise.
  options.clean = clean || (!exact && options.encoder.codec != radio::Codec::flac);
  return options;
}

}  // namespace

// Each --server after the first begins the options of another mount; those
// are read as a first mount's would be, so every check holds for each.
std::optional<StreamOptions> parseStreamOptions(Arguments args) {
  std::vector<size_t> mountStarts;
  bool serverSeen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (name == "--server" && serverSeen) mountStarts.push_back(i);
    serverSeen = serverSeen || name == "--server";
    if (name != "--live") ++i;  // every other option has a value
  }
  const size_t firstEnd = mountStarts.empty() ? args.size() : mountStarts.front();
  std::optional<StreamOptions> options = parseFirstMount(args.first(firstEnd));
  if (!options) return std::nullopt;
  mountStarts.push_back(args.size());
  for (size_t m = 0; m + 1 < mountStarts.size(); ++m) {
    const Arguments mount = args.subspan(mountStarts[m], mountStarts[m + 1] - mountStarts[m]);
    std::vector<char*> words{const_cast<char*>("--data"), options->dataDirectory.data()};
    for (size_t i = 0; i < mount.size(); i += 2) {
      const std::string_view name = mount[i];
      if (name != "--server" && name != "--codec" && name != "--quality" && name != "--bitrate") {
        return optionError(kCommand,
                           "%s belongs before the second --server: a further mount takes only "
                           "--server, --codec, --quality and --bitrate",
                           mount[i]);
      }
    }
    words.insert(words.end(), mount.begin(), mount.end());
    const std::optional<StreamOptions> more = parseFirstMount(words);
    if (!more) return std::nullopt;
    auto sameMount = [&](const radio::IcecastTarget& target) {
      return target.host == more->target.host && target.port == more->target.port &&
             target.mount == more->target.mount;
    };
    if (sameMount(options->target) ||
        std::any_of(options->moreMounts.begin(), options->moreMounts.end(),
                    [&](const MountOptions& earlier) { return sameMount(earlier.target); })) {
      return optionError(kCommand, "mount %s is given twice", more->target.mount.c_str());
    }
    options->moreMounts.push_back({more->target, more->encoder});
  }
  // One render feeds every mount, so the sound is one for all: clean when
  // any mount is lossy, unless --exact asks otherwise.
  const bool exactAsked = std::any_of(args.begin(), args.end(), [](const char* word) {
    return std::string_view(word) == "--exact";
  });
  const bool anyLossy = std::any_of(
      options->moreMounts.begin(), options->moreMounts.end(),
      [](const MountOptions& mount) { return mount.encoder.codec != radio::Codec::flac; });
  if (!exactAsked && anyLossy) options->clean = true;
  return options;
}

}  // namespace quorvane::tool

/*
 * Reads the stream command's arguments and, by a separate call, its source password. The words
 * come in groups: the first carries the station's settings together with the first mount's, and
 * each later one describes one further mount. For each group an option table fills structs of raw
 * strings, which are converted afterwards; the first fault ends the parse with a message printed.
 * Whether the sound is clean is settled last, since it depends on the codecs of all the mounts.
 * The password call prints nothing itself but hands its error and warning back as text.
 */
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

// The whole text must be one finite number: "7.5" passes, while an empty text, "7x" and "1e999",
// which overflows to infinity, do not.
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

// Returns the first line without its line ending, or nothing with `error` set. The descriptor is
// closed before the findings are judged, so no refusal below can leak it.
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
  // Kept now because the read and close calls that follow may change errno before the message is
  // built.
  const int reason = errno;
  // One byte more than the limit, so that a file which grew after fstat, or which reports a size
  // smaller than its content, still shows itself as too long.
  std::string text(kMostPasswordFileBytes + 1, '\0');
  size_t got = 0;
  // The type and size are checked on the open descriptor, not the path, so they describe the very
  // file that is read.
  if (known && S_ISREG(status.st_mode) &&
      static_cast<uint64_t>(status.st_size) <= kMostPasswordFileBytes) {
    while (got < text.size()) {
      const ssize_t part = ::read(fd, text.data() + got, text.size() - got);
      // A signal that arrives before any byte is read is no failure, so the read is tried again.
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
  // The mask covers the permission bits of group and others: mode 0640 leaves 040 and warns, 0600
  // leaves 0. This does not stop the stream, and the warning may accompany an error found further
  // down.
  if ((status.st_mode & 077) != 0) {
    warning = named + " can be read by others than its owner; chmod 600 it";
  }
  // Cuts off the unused NUL filling. Without this, a file with no newline would carry the filling
  // into the password and fail the NUL check below.
  text.resize(got);
  // With no newline, find gives npos and the whole text is the line. A carriage return left by a
  // CRLF ending is dropped next, so a line holding nothing else counts as empty.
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

// A named file wins: the environment is consulted only when the path is empty, not as a fallback
// for a file that fails. `error` is written only on failure, while `warning` is cleared at the
// start and may be set on success too.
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
    // Taken as it stands, without the first-line and carriage return trimming a file gets.
    password = value;
  } else {
    std::optional<std::string> line = readPasswordLine(passwordFile, error, warning);
    if (!line) return std::nullopt;
    password = std::move(*line);
  }
  return password;
}

namespace {

// A mount's options as typed.
struct MountWords {
  const char* server = nullptr;
  const char* codec = nullptr;
  const char* quality = nullptr;
  const char* bitrate = nullptr;

  // The options write into this object's fields, so it must stay in place until the words have
  // been read.
  std::vector<Option> table() {
    return {valueOption("--server", server), valueOption("--codec", codec),
            valueOption("--quality", quality), valueOption("--bitrate", bitrate)};
  }
};

// The station's options as typed.
struct StationWords {
  const char* data = nullptr;
  const char* passwordFile = nullptr;
  const char* start = nullptr;
  const char* edition = nullptr;
  bool live = false;
  bool clean = false;
  bool exact = false;
  // A member rather than a temporary, because the table keeps a pointer to its text.
  const std::string passwordRefusal =
      std::string(
          "a password is never given on the command line, where others can see it; "
          "use --password-file FILE or ") +
      kPasswordVariable;

  std::vector<Option> table() {
    return {
        valueOption("--data", data),       valueOption("--password-file", passwordFile),
        flagOption("--live", live),        valueOption("--start", start),
        valueOption("--edition", edition), flagOption("--clean", clean),
        flagOption("--exact", exact),      refusedOption("--password", passwordRefusal.c_str())};
  }
};

struct CodecName {
  const char* name;
  radio::Codec codec;
};

constexpr CodecName kCodecs[] = {{"vorbis", radio::Codec::vorbis},
                                 {"opus", radio::Codec::opus},
                                 {"flac", radio::Codec::flac},
                                 {"mp3", radio::Codec::mp3}};

// The bit rates an MP3 stream at 44100 Hz can have.
constexpr int kMp3Rates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

std::optional<int> readBitrate(const char* bitrate, radio::Codec codec) {
  // Parsed before the codec is known to take a bit rate, but judged after, so a bad number given
  // with vorbis or flac is reported as an option of the wrong codec.
  const std::optional<int> value = parseWhole<int>(bitrate);
  if (codec == radio::Codec::mp3) {
    // MP3 has a fixed set of rates, not a range: 128 passes, but 100 is refused although it lies
    // between 96 and 112.
    if (!value ||
        std::find(std::begin(kMp3Rates), std::end(kMp3Rates), *value) == std::end(kMp3Rates)) {
      return optionError(kCommand,
                         "--bitrate '%s' is not an MP3 bit rate (32 40 48 56 64 80 96 112 128 "
                         "160 192 224 256 320)",
                         bitrate);
    }
    return value;
  }
  if (codec != radio::Codec::opus)
    return optionError(kCommand, "--bitrate is for --codec opus or mp3");
  // Both ends are allowed: 6 and 510 pass, 5 and 511 do not.
  if (!value || *value < 6 || *value > 510) {
    return optionError(kCommand, "--bitrate '%s' is not a number of kbit/s from 6 to 510", bitrate);
  }
  return value;
}

// Settings whose options are not given keep the defaults of EncoderSettings. The codec is settled
// first, because it decides which of the other options are allowed.
std::optional<radio::EncoderSettings> readEncoder(const MountWords& words) {
  radio::EncoderSettings encoder;
  const std::string_view codec = words.codec != nullptr ? words.codec : "vorbis";
  const auto named = std::find_if(std::begin(kCodecs), std::end(kCodecs),
                                  [&](const CodecName& known) { return codec == known.name; });
  if (named == std::end(kCodecs)) {
    // words.codec is not null here, since the default "vorbis" is in the table.
    return optionError(kCommand, "unknown codec '%s' (available: vorbis, opus, flac, mp3)",
                       words.codec);
  }
  encoder.codec = named->codec;
  if (words.quality != nullptr) {
    if (encoder.codec != radio::Codec::vorbis)
      return optionError(kCommand, "--quality is for --codec vorbis");
    const std::optional<double> value = parseDecimal(words.quality);
    if (!value || *value < 0.0 || *value > 10.0) {
      return optionError(kCommand, "--quality '%s' is not a number from 0 to 10", words.quality);
    }
    encoder.vorbisQuality = *value;
  }
  if (words.bitrate != nullptr) {
    const std::optional<int> value = readBitrate(words.bitrate, encoder.codec);
    if (!value) return std::nullopt;
    if (encoder.codec == radio::Codec::mp3) {
      encoder.mp3Bitrate = *value;
    } else {
      // Only Opus gets this far, as readBitrate refuses a rate for vorbis and flac.
      encoder.opusBitrate = *value;
    }
  }
  return encoder;
}

std::optional<radio::Mount> readMount(const MountWords& words) {
  std::string error;
  const std::optional<radio::IcecastTarget> target = radio::parseIcecastUrl(
      words.server,
      std::string("give it with --password-file or ") + kPasswordVariable + " instead", error);
  // The text goes in as an argument, not as the format, so a percent sign in it is not taken for a
  // conversion.
  if (!target) return optionError(kCommand, "%s", error.c_str());
  const std::optional<radio::EncoderSettings> encoder = readEncoder(words);
  if (!encoder) return std::nullopt;
  return radio::Mount{*target, *encoder};
}

// The encoder plays no part, so one mount given once as opus and once as flac still counts as a
// repeat.
bool sameMount(const radio::IcecastTarget& a, const radio::IcecastTarget& b) {
  return a.host == b.host && a.port == b.port && a.mount == b.mount;
}

// The station's settings, once its words and the mounts are read.
bool readStation(const StationWords& words, StreamOptions& options) {
  // --live is not passed on: an empty privateStart already means following the live clock, so the
  // flag merely states the default and rules out --start.
  if (words.live && words.start != nullptr) {
    optionError(kCommand, "--live and --start exclude each other");
    return false;
  }
  if (words.clean && words.exact) {
    optionError(kCommand, "--clean and --exact exclude each other");
    return false;
  }
  const std::optional<std::string> directory = readDataDirectory(kCommand, words.data);
  if (!directory) return false;
  options.dataDirectory = *directory;
  // Only the path is stored; the file itself is opened later, by readSourcePassword.
  if (words.passwordFile != nullptr) options.passwordFile = words.passwordFile;
  if (words.start != nullptr) {
    options.privateStart = readStartMeasure(kCommand, words.start);
    if (!options.privateStart) return false;
  }
  options.edition = readEdition(kCommand, words.edition);
  return options.edition != nullptr;
}

// After the second --server, each of the station's options is refused with
// where it belongs.
struct StationOptionsElsewhere {
  // Supplies the option names for the refusals; its fields are never filled. Taking them from the
  // station's own table means a new station option is refused here without further work.
  StationWords unused;
  std::vector<std::string> refusals;

  std::vector<Option> table() {
    const std::vector<Option> station = unused.table();
    refusals.reserve(station.size());  // the table points into them
    std::vector<Option> table;
    for (const Option& option : station) {
      // An option that is refused anyway, such as --password, keeps its own message.
      refusals.push_back(option.refusal != nullptr
                             ? option.refusal
                             : std::string(option.name) +
                                   " belongs before the second --server: a further mount takes "
                                   "only --server, --codec, --quality and --bitrate");
      table.push_back(refusedOption(option.name, refusals.back().c_str()));
    }
    return table;
  }
};

// The first group of words holds the station's options and the first
// mount's; each further group, from its --server on, one mount's alone.
std::optional<size_t> readMountGroup(Arguments args, StationWords* station, MountWords& mount) {
  std::vector<Option> table = mount.table();
  // Declared even when the station's table is used, so that the refusal texts outlive the reading
  // of the group below.
  StationOptionsElsewhere elsewhere;
  const std::vector<Option> stationTable =
      station != nullptr ? station->table() : elsewhere.table();
  table.insert(table.end(), stationTable.begin(), stationTable.end());
  return readOptionGroup(args, kCommand, table, "--server");
}

}  // namespace

std::optional<StreamOptions> parseStreamOptions(Arguments args) {
  StationWords station;
  StreamOptions options;
  // The second condition makes the loop run once even with no arguments, so that an empty command
  // line gets the message about required options.
  for (size_t from = 0; from < args.size() || options.mounts.empty();) {
    MountWords mount;
    const std::optional<size_t> taken =
        readMountGroup(args.subspan(from), options.mounts.empty() ? &station : nullptr, mount);
    if (!taken) return std::nullopt;
    // Must come before readStation and readMount, which use these two pointers without a null
    // check.
    if (options.mounts.empty() && (station.data == nullptr || mount.server == nullptr))
      return optionError(kCommand, "--data and --server are required");
    // Runs on the first pass alone, because the mount added at the end of that pass makes the list
    // non-empty.
    if (options.mounts.empty() && !readStation(station, options)) return std::nullopt;
    const std::optional<radio::Mount> read = readMount(mount);
    if (!read) return std::nullopt;
    for (const radio::Mount& earlier : options.mounts) {
      if (sameMount(earlier.target, read->target))
        return optionError(kCommand, "mount %s is given twice", read->target.mount.c_str());
    }
    options.mounts.push_back(*read);
    // The count is relative to the subspan, so it is added to `from` to reach the next group.
    from += *taken;
  }
  // One render feeds every mount, so the sound is one for all: clean when
  // any mount is lossy, unless --exact asks otherwise.
  const bool anyLossy = std::any_of(
      options.mounts.begin(), options.mounts.end(),
      [](const radio::Mount& mount) { return mount.encoder.codec != radio::Codec::flac; });
  // With opus and flac mounts together the sound is clean, even for flac; with flac alone it is
  // exact unless --clean is given. readStation has already refused both flags together.
  options.clean = station.clean || (!station.exact && anyLossy);
  return options;
}

}  // namespace quorvane::tool

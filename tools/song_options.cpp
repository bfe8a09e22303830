/*
 * Turns the command-line words of the song-playing commands into checked settings.
 * parseSongOptions lets an option table collect the raw strings first, then converts them one
 * after another and gives up at the first that will not do, with the message already printed, so a
 * SongOptions that comes back has passed all the checks. The readers for the data directory, the
 * start measure and the edition are shared with the stream command's own parser, which keeps their
 * errors worded alike.
 */
#include "song_options.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

#include "option_table.h"

namespace quorvane::tool {

namespace {

// Holds a function rather than an edition, so the table can be constexpr and an edition is asked
// for only once its name has matched.
struct EditionName {
  const char* name;
  const Edition& (*edition)();
};

// The message in readEdition spells these names out by hand, so a new row has to be added there
// too.
constexpr EditionName kEditions[] = {{"current", currentEdition}, {"classic", classicEdition}};

}  // namespace

std::optional<int32_t> parseMeasureNumber(std::string_view text) {
  // Read in 64 bits because the accepted range, from -2147483648 to 4294967295, fits neither
  // 32-bit type.
  const std::optional<int64_t> value = parseWhole<int64_t>(text);
  if (!value || *value < std::numeric_limits<int32_t>::min() ||
      *value > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  // The upper half wraps to negative: "4294967295" gives -1, just as "-1" does, and "2147483648"
  // gives -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(*value));
}

std::optional<std::string> readDataDirectory(const char* command, const char* data) {
  // Never an exception, for a path the system cannot look up at all (a name
  // too long, say).
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) {
    return optionError(command, "data directory '%s' not found", data);
  }
  // The path is returned as typed, so a relative one still depends on the working directory.
  return data;
}

std::optional<int32_t> readStartMeasure(const char* command, const char* start) {
  const std::optional<int32_t> measure = parseMeasureNumber(start);
  if (!measure) {
    return optionError(command,
                       "--start '%s' is not a measure number (a whole number from -2147483648 to "
                       "4294967295)",
                       start);
  }
  return measure;
}

const Edition* readEdition(const char* command, const char* name) {
  const std::string_view wanted = name != nullptr ? name : "current";
  for (const EditionName& known : kEditions) {
    // The caller keeps this address, so the object behind the returned reference must outlive the
    // options.
    if (wanted == known.name) return &known.edition();
  }
  // The name is not null here, since a missing one became "current", which the table holds.
  optionError(command, "unknown edition '%s' (available: current, classic)", name);
  return nullptr;
}

namespace {
// More pieces than this would only fill the memory with start-ups.
constexpr unsigned kMostJobs = 256;
}  // namespace

std::optional<SongOptions> parseSongOptions(Arguments args, const char* command,
                                            OutputOption output) {
  const char* data = nullptr;
  const char* start = nullptr;
  const char* measures = nullptr;
  const char* edition = nullptr;
  const char* out = nullptr;
  bool clean = false;
  const char* reductionLog = nullptr;
  const char* edgeLog = nullptr;
  const char* levelLog = nullptr;
  const char* format = nullptr;
  const char* jobs = nullptr;
  // The entries fill the locals above; one still null afterwards was not given. The order matters,
  // because the tail is cut off for commands without output.
  const Option table[] = {
      valueOption("--data", data),
      valueOption("--start", start),
      valueOption("--measures", measures),
      valueOption("--edition", edition),
      valueOption("--jobs", jobs),
      valueOption("--out", out),  // the last six: only render takes them
      flagOption("--clean", clean),
      valueOption("--reduction-log", reductionLog),
      valueOption("--edge-log", edgeLog),
      valueOption("--level-log", levelLog),
      valueOption("--format", format),
  };
  // Of the 11 entries, 5 remain without output, --data to --jobs. An option for every command goes
  // before --out; one for render alone goes after it and raises the 6.
  const size_t known = output == OutputOption::kRequired ? std::size(table) : std::size(table) - 6;
  if (!readOptions(args, command, std::span(table).first(known))) return std::nullopt;
  if (data == nullptr || start == nullptr || measures == nullptr) {
    return optionError(command, "--data, --start and --measures are required");
  }
  if (output == OutputOption::kRequired && out == nullptr) {
    return optionError(command, "--out is required");
  }

  SongOptions options;
  const std::optional<std::string> directory = readDataDirectory(command, data);
  if (!directory) return std::nullopt;
  options.dataDirectory = *directory;
  const std::optional<int32_t> startMeasure = readStartMeasure(command, start);
  if (!startMeasure) return std::nullopt;
  options.start = *startMeasure;
  const std::optional<uint32_t> count = parseWhole<uint32_t>(measures);
  // An unsigned parse takes no minus sign, so "-3" is refused instead of wrapping to a huge count.
  if (!count || *count == 0) {
    return optionError(command, "--measures '%s' is not a count of measures (1 to %u)", measures,
                       std::numeric_limits<uint32_t>::max());
  }
  options.measures = *count;
  if (out != nullptr) options.outputPath = out;
  if (format != nullptr) options.outputFormat = format;
  options.clean = clean;
  if (reductionLog != nullptr) {
    if (!clean) return optionError(command, "--reduction-log is for --clean");
    options.reductionLogPath = reductionLog;
  }
  if (levelLog != nullptr) {
    // A reduction log has already passed its --clean check above, so a level log implies --clean
    // as well.
    if (reductionLog == nullptr)
      return optionError(command, "--level-log goes with --reduction-log");
    options.levelLogPath = levelLog;
  }
  if (edgeLog != nullptr) options.edgeLogPath = edgeLog;
  if (jobs != nullptr) {
    const std::optional<unsigned> count = parseWhole<unsigned>(jobs);
    // A typed 0 is refused, although 0 is what the field holds when --jobs is left out and then
    // means every processor.
    if (!count || *count == 0 || *count > kMostJobs) {
      return optionError(command, "--jobs '%s' is not a number of pieces (1 to %u)", jobs,
                         kMostJobs);
    }
    options.jobs = *count;
  }
  options.edition = readEdition(command, edition);
  if (options.edition == nullptr) return std::nullopt;
  return options;
}

}  // namespace quorvane::tool

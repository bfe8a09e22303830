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

struct EditionName {
  const char* name;
  const Edition& (*edition)();
};

constexpr EditionName kEditions[] = {{"current", currentEdition}, {"classic", classicEdition}};

}  // namespace

std::optional<int32_t> parseMeasureNumber(std::string_view text) {
  const std::optional<int64_t> value = parseWhole<int64_t>(text);
  if (!value || *value < std::numeric_limits<int32_t>::min() ||
      *value > std::numeric_limits<uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(*value));
}

bool isDirectory(const char* path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

const Edition* editionNamed(std::string_view name) {
  for (const EditionName& known : kEditions) {
    if (name == known.name) return &known.edition();
  }
  return nullptr;
}

std::optional<SongOptions> parseSongOptions(Arguments args, const char* command,
                                            OutputOption output) {
  const char* data = nullptr;
  const char* start = nullptr;
  const char* measures = nullptr;
  const char* edition = nullptr;
  const char* out = nullptr;
  bool clean = false;
  const char* reductionLog = nullptr;
  const char* format = nullptr;
  const Option table[] = {
      valueOption("--data", data),         valueOption("--start", start),
      valueOption("--measures", measures), valueOption("--edition", edition),
      valueOption("--out", out),  // the last four: only render takes them
      flagOption("--clean", clean),        valueOption("--reduction-log", reductionLog),
      valueOption("--format", format),
  };
  const size_t known = output == OutputOption::kRequired ? std::size(table) : std::size(table) - 4;
  if (!readOptions(args, command, std::span(table).first(known))) return std::nullopt;
  if (data == nullptr || start == nullptr || measures == nullptr) {
    return optionError(command, "--data, --start and --measures are required");
  }
  if (output == OutputOption::kRequired && out == nullptr) {
    return optionError(command, "--out is required");
  }

  SongOptions options;
  if (!isDirectory(data)) {
    return optionError(command, "data directory '%s' not found", data);
  }
  options.dataDirectory = data;
  const std::optional<int32_t> startMeasure = parseMeasureNumber(start);
  if (!startMeasure) {
    return optionError(command, "--start '%s' is not a measure number (%s)", start,
                       kMeasureNumberRange);
  }
  options.start = *startMeasure;
  const std::optional<uint32_t> count = parseWhole<uint32_t>(measures);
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
  options.edition = editionNamed(edition != nullptr ? edition : "current");
  if (options.edition == nullptr) {
    return optionError(command, "unknown edition '%s' (available: current, classic)", edition);
  }
  return options;
}

}  // namespace quorvane::tool

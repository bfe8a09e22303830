#include "song_options.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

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

std::nullopt_t reportOptionError(const char* command, const char* format, va_list values) {
  std::fprintf(stderr, "quorvane-tool %s: ", command);
  std::vfprintf(stderr, format, values);
  std::fputc('\n', stderr);
  return std::nullopt;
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

namespace {

class OptionParser {
 public:
  OptionParser(Arguments args, const char* command) : args_(args), command_(command) {}

  std::optional<SongOptions> parse(OutputOption output) {
    SongOptions options;
    const char* data = nullptr;
    const char* start = nullptr;
    const char* measures = nullptr;
    const char* out = nullptr;
    const char* edition = nullptr;
    for (size_t i = 0; i < args_.size(); ++i) {
      const std::string_view name = args_[i];
      const char** target = name == "--data"                                       ? &data
                            : name == "--start"                                    ? &start
                            : name == "--measures"                                 ? &measures
                            : name == "--edition"                                  ? &edition
                            : name == "--out" && output == OutputOption::kRequired ? &out
                                                                                   : nullptr;
      if (target == nullptr) return fail("unknown option '%s'", args_[i]);
      if (*target != nullptr) return fail("%s given twice", args_[i]);
      if (i + 1 == args_.size()) return fail("%s needs a value", args_[i]);
      *target = args_[++i];
    }
    if (data == nullptr || start == nullptr || measures == nullptr) {
      return fail("--data, --start and --measures are required");
    }
    if (output == OutputOption::kRequired && out == nullptr) return fail("--out is required");

    if (!isDirectory(data)) return fail("data directory '%s' not found", data);
    options.dataDirectory = data;
    const std::optional<int32_t> startMeasure = parseMeasureNumber(start);
    if (!startMeasure) {
      return fail("--start '%s' is not a measure number (%s)", start, kMeasureNumberRange);
    }
    options.start = *startMeasure;
    const std::optional<uint32_t> count = parseWhole<uint32_t>(measures);
    if (!count || *count == 0) {
      return fail("--measures '%s' is not a count of measures (1 to %u)", measures,
                  std::numeric_limits<uint32_t>::max());
    }
    options.measures = *count;
    if (out != nullptr) options.outputPath = out;
    options.edition = &currentEdition();
    if (edition != nullptr && !selectEdition(edition, options)) {
      return fail("unknown edition '%s' (available: current, classic)", edition);
    }
    return options;
  }

 private:
  static bool selectEdition(std::string_view name, SongOptions& options) {
    options.edition = editionNamed(name);
    return options.edition != nullptr;
  }

  __attribute__((format(printf, 2, 3))) std::nullopt_t fail(const char* format, ...) {
    va_list values;
    va_start(values, format);
    reportOptionError(command_, format, values);
    va_end(values);
    return std::nullopt;
  }

  Arguments args_;
  const char* command_;
};

}  // namespace

std::optional<SongOptions> parseSongOptions(Arguments args, const char* command,
                                            OutputOption output) {
  return OptionParser(args, command).parse(output);
}

}  // namespace quorvane::tool

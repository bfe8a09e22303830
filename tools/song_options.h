#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command.h"
#include "editions/edition.h"

namespace quorvane::tool {

// What render and trace are asked to play: the song as `quorvane` would play
// it in `dataDirectory` with both position files holding `start`.
struct SongOptions {
  std::string dataDirectory;
  int32_t start = 1;
  uint32_t measures = 0;
  std::string outputPath;    // render only; "-" is standard output
  std::string outputFormat;  // render only: the kind of file, when not the extension's
  bool clean = false;        // the clean sound (render and stream)
  // Stream only: the song is held to the wall clock and cannot wait for its
  // digits.
  bool keepsTime = false;
  // Render only: the limiter's gain reduction of every frame, a byte each
  // in tenths of a dB, for the measuring scripts.
  std::string reductionLogPath;
  // With it: the leveller's gain reduction of every frame, in the same form.
  std::string levelLogPath;
  // Render only: every edge the sequencer and the mixdown make, a line each.
  std::string edgeLogPath;
  const Edition* edition = nullptr;
  // Render only: pieces played side by side at most; 0 is every processor.
  unsigned jobs = 0;
};

// A whole decimal number, optionally signed, and nothing else.
template <typename Int>
std::optional<Int> parseWhole(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  Int value{};
  const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
  return value;
}

// A measure number as typed: 0 to 4294967295, or a negative number that
// counts back from the song's end; the 32 bits the position files hold.
std::optional<int32_t> parseMeasureNumber(std::string_view text);

// The options every command that plays the song reads alike: each says what
// is wrong (prefixed with the command) and gives nothing when the text will
// not do.
// --data DIR: an existing directory.
std::optional<std::string> readDataDirectory(const char* command, const char* data);
// --start T: a measure number.
std::optional<int32_t> readStartMeasure(const char* command, const char* start);
// --edition NAME, the current one when not given.
const Edition* readEdition(const char* command, const char* name);

enum class OutputOption { kRequired, kNotAccepted };

// Parses --data DIR --start T --measures K [--out FILE] [--format KIND] [--clean]
// [--reduction-log FILE [--level-log FILE]] [--edge-log FILE] [--edition NAME] [--jobs N].
// Prints what is wrong (prefixed with the command) and returns nothing when
// the arguments do not describe a song to play.
std::optional<SongOptions> parseSongOptions(Arguments args, const char* command,
                                            OutputOption output);

}  // namespace quorvane::tool

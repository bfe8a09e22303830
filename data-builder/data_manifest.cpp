/*
 * Builds the JSON manifest as text, from the score's tables and the kit layout, and writes it to
 * disk. Small helpers return finished JSON fragments that larger ones join unchanged, so values
 * must be quoted or converted before they go in. Nothing is read back from the generated sound
 * files: the manifest agrees with them only as long as both follow the same tables.
 */
#include "data_manifest.h"

#include <cstdio>
#include <fstream>
#include <span>
#include <vector>

#include "common/file_plan.h"
#include "drums/kit_layout.h"
#include "score/audio_format.h"
#include "score/sample_tables.h"

namespace quorvane::data {
namespace {

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";  // names of the data directory: no character needs escaping
}

// Takes unsigned values only, so callers cast their ints; a negative one would wrap to a huge
// number.
std::string number(uint32_t value) {
  return std::to_string(value);
}

// `value` goes in as it is: text must come through quoted() first, while numbers, objects and
// arrays are ready.
std::string field(const char* name, const std::string& value) {
  return quoted(name) + ": " + value;
}

// {a, b, ...} on one line.
std::string object(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& f : fields) text += (text.empty() ? "" : ", ") + f;
  return "{" + text + "}";
}

// An object or array of one entry a line, its closing mark at `indent`.
std::string block(char open, const std::vector<std::string>& entries, const std::string& indent,
                  char close) {
  std::string text(1, open);
  text += "\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    // JSON allows no comma after the last entry. Entries sit two spaces deeper than the closing
    // mark, so a nested block is given its parent's indent plus two.
    text += indent + "  " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text + indent + close;
}

std::string cellList(std::span<const int> cells) {
  std::string list;
  for (int cell : cells) {
    const auto c = static_cast<uint32_t>(cell);
    // Offsets count from the start of the audio, not of the file: cell 0 is at 0, cell 2 two cell
    // lengths in.
    list += (list.empty() ? "" : ", ") +
            object({field("cell", number(c)), field("offset", number(c * kDrumCellBytes))});
  }
  return "[" + list + "]";
}

}  // namespace

std::string dataManifest() {
  const std::string format =
      object({field("rate", number(kSampleRate)), field("channels", number(kChannels)),
              field("bytes_per_frame", number(kBytesPerFrame)),
              field("measure_frames", number(kMeasureBytes / kBytesPerFrame))});
  std::vector<std::string> sections;
  for (int s = 0; s < kSongSections; ++s) {
    // Both tables are indexed by section, so entry s pairs a sample with its key.
    sections.push_back(object({field("primary", number(static_cast<uint32_t>(mainSongList[s]))),
                               field("key", number(static_cast<uint32_t>(songKey[s])))}));
  }
  std::vector<std::string> samples;
  auto addSample = [&samples](const std::string& file, const char* kind, int n, int key) {
    samples.push_back(object({field("file", quoted(file)), field("kind", quoted(kind)),
                              field("number", number(static_cast<uint32_t>(n))),
                              field("key", number(static_cast<uint32_t>(key)))}));
  };
  for (int n : primaryNumbers()) addSample(primaryFileName(n), "primary", n, keyOfPrimary(n));
  for (int n : secondaryNumbers()) {
    addSample(secondaryFileName(n), "secondary", n, keyOfSecondary(n));
  }
  // A cell that serves several kinds is listed under each of them.
  const std::vector<std::string> kinds = {
      field("kick", cellList(kickCells())),    field("snare", cellList(snareCells())),
      field("hi_hat", cellList(hiHatCells())), field("accent", cellList(accentCells())),
      field("ride", cellList(rideCells())),
  };
  const std::string drumKit =
      block('{',
            {field("file", quoted(kDrumKitFileName)), field("cell_bytes", number(kDrumCellBytes)),
             field("cells", number(kKitCells)), field("kinds", block('{', kinds, "    ", '}')),
             field("textures", object({field("first_cell", number(kScrapFirstCell)),
                                       field("end_cell", number(kScrapEndCell))}))},
            "  ", '}');
  return block('{',
               {field("format", format), field("sections", block('[', sections, "  ", ']')),
                field("samples", block('[', samples, "  ", ']')), field("drum_kit", drumKit),
                field("picture", object({field("file", quoted(kPictureFileName))}))},
               "", '}') +
         "\n";
}

bool writeDataManifest(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << dataManifest();
  // Closing flushes the buffer, so a late write error shows only now; the one check below also
  // catches a failed open.
  out.close();
  if (!out) {
    std::fprintf(stderr, "quorvane-data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace quorvane::data

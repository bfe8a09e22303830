#include "data_manifest.h"

#include <cstdio>
#include <fstream>
#include <span>
#include <utility>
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

std::string sampleEntry(const std::string& file, const char* kind, int number, int key) {
  return "{\"file\": " + quoted(file) + ", \"kind\": " + quoted(kind) +
         ", \"number\": " + std::to_string(number) + ", \"key\": " + std::to_string(key) + "}";
}

std::string cellList(std::span<const int> cells) {
  std::string list;
  for (int cell : cells) {
    if (!list.empty()) list += ", ";
    list += "{\"cell\": " + std::to_string(cell) +
            ", \"offset\": " + std::to_string(static_cast<uint32_t>(cell) * kDrumCellBytes) + "}";
  }
  return "[" + list + "]";
}

// Lines of a JSON array or object, one entry a line.
std::string joined(const std::vector<std::string>& entries, const char* indent) {
  std::string text;
  for (size_t i = 0; i < entries.size(); ++i) {
    text += indent + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
  }
  return text;
}

}  // namespace

std::string dataManifest() {
  std::vector<std::string> sections;
  for (int s = 0; s < kSongSections; ++s) {
    sections.push_back("{\"primary\": " + std::to_string(mainSongList[s]) +
                       ", \"key\": " + std::to_string(songKey[s]) + "}");
  }
  std::vector<std::string> samples;
  for (int n : primaryNumbers()) {
    samples.push_back(sampleEntry(primaryFileName(n), "primary", n, keyOfPrimary(n)));
  }
  for (int n : secondaryNumbers()) {
    samples.push_back(sampleEntry(secondaryFileName(n), "secondary", n, keyOfSecondary(n)));
  }
  const std::vector<std::pair<const char*, std::span<const int>>> kinds = {
      {"kick", kickCells()},     {"snare", snareCells()}, {"hi_hat", hiHatCells()},
      {"accent", accentCells()}, {"ride", rideCells()},
  };
  std::vector<std::string> kindLines;
  for (const auto& [name, cells] : kinds)
    kindLines.push_back(quoted(name) + ": " + cellList(cells));

  return "{\n"
         "  \"format\": {\"rate\": " +
         std::to_string(kSampleRate) + ", \"channels\": " + std::to_string(kChannels) +
         ", \"bytes_per_frame\": " + std::to_string(kBytesPerFrame) +
         "},\n"
         "  \"sections\": [\n" +
         joined(sections, "    ") +
         "  ],\n"
         "  \"samples\": [\n" +
         joined(samples, "    ") +
         "  ],\n"
         "  \"drum_kit\": {\n"
         "    \"file\": " +
         quoted(kDrumKitFileName) + ",\n    \"cell_bytes\": " + std::to_string(kDrumCellBytes) +
         ",\n    \"cells\": " + std::to_string(kKitCells) +
         ",\n"
         "    \"kinds\": {\n" +
         joined(kindLines, "      ") +
         "    },\n"
         "    \"textures\": {\"first_cell\": " +
         std::to_string(kScrapFirstCell) + ", \"end_cell\": " + std::to_string(kScrapEndCell) +
         "}\n"
         "  },\n"
         "  \"picture\": {\"file\": " +
         quoted(kPictureFileName) +
         "}\n"
         "}\n";
}

bool writeDataManifest(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << dataManifest();
  out.close();
  if (!out) {
    std::fprintf(stderr, "quorvane-data: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace quorvane::data

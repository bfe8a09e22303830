#include "song/song_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/loop_slot.h"
#include "testing/song_fixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFramesPerCell = kDrumCellBytes / kBytesPerFrame;

int16_t ramp(uint32_t f) {
  return static_cast<int16_t>((f * 37) % 8000 - 4000);
}

// Ways a data file can be damaged. Each writes the file anew at `path`.
void missing(const std::string&) {}
void empty(const std::string& path) {
  std::ofstream(path, std::ios::binary);
}
void notAWav(const std::string& path) {
  std::ofstream(path, std::ios::binary) << "RIFF? no, a shopping list: milk, bread, vinyl.";
}
void headerCut(const std::string& path) {
  writeStereoWav(path, kFramesPerMeasure, ramp);
  fs::resize_file(path, 20);
}
// The header promises 80 cells; 30 and an odd byte are there.
constexpr uint32_t kCutBytes = 30 * kDrumCellBytes;
void dataCut(const std::string& path) {
  writeStereoWav(path, 80 * kFramesPerCell, ramp);
  fs::resize_file(path, 44 + kCutBytes + 1);
}
// 8-bit mono at 22050 Hz with an odd number of bytes, played as if it were ours.
constexpr uint32_t kForeignBytes = 6 * kMeasureBytes + 1;
void foreignFormat(const std::string& path) {
  std::vector<uint8_t> bytes(kForeignBytes);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  writeWavBytes(path, bytes, {.rate = 22050, .bits = 8, .channels = 1});
}
void oneMeasure(const std::string& path) {
  writeStereoWav(path, kFramesPerMeasure, ramp);
}
// The drum lists name cells up to 77: a kit needs 80 to reach past them all.
void kitOf40Cells(const std::string& path) {
  writeStereoWav(path, 40 * kFramesPerCell, ramp);
}
void kitOf20Cells(const std::string& path) {
  writeStereoWav(path, 20 * kFramesPerCell, ramp);
}

enum class Kind { kKit, kPrimary, kSecondary };

struct Case {
  const char* what;
  Kind kind;
  const char* file;
  void (*damage)(const std::string& path);
  uint32_t loadedBytes;  // 0: the file cannot be loaded
  // Damaged after start-up: section 1's files, fetched by loaders at 24 and 30
  // (or in line at 32 by the first edition).
  bool afterStart = false;
};

const Case kCases[] = {
    {"no kit", Kind::kKit, "drum_sample.wav", missing, 0},
    {"empty kit", Kind::kKit, "drum_sample.wav", empty, 0},
    {"kit header cut", Kind::kKit, "drum_sample.wav", headerCut, 0},
    {"kit not a WAV", Kind::kKit, "drum_sample.wav", notAWav, 0},
    {"kit data cut", Kind::kKit, "drum_sample.wav", dataCut, kCutBytes},
    {"kit of 40 cells", Kind::kKit, "drum_sample.wav", kitOf40Cells, 40 * kDrumCellBytes},
    {"kit of 20 cells", Kind::kKit, "drum_sample.wav", kitOf20Cells, 20 * kDrumCellBytes},
    {"kit 8-bit mono", Kind::kKit, "drum_sample.wav", foreignFormat, kForeignBytes},
    {"no primary", Kind::kPrimary, "sample5.wav", missing, 0},
    {"empty primary", Kind::kPrimary, "sample5.wav", empty, 0},
    {"primary of one measure", Kind::kPrimary, "sample5.wav", oneMeasure, kMeasureBytes},
    {"primary data cut", Kind::kPrimary, "sample5.wav", dataCut, kCutBytes},
    {"primary 8-bit mono", Kind::kPrimary, "sample5.wav", foreignFormat, kForeignBytes},
    {"secondary header cut", Kind::kSecondary, "sampleb1.wav", headerCut, 0},
    {"next primary vanishes", Kind::kPrimary, "sample7.wav", missing, 0, true},
    {"next secondary not a WAV", Kind::kSecondary, "sampleb2.wav", notAWav, 0, true},
};

struct SlotRange {
  int first;
  int last;
};

SlotRange slotsOf(Kind kind) {
  switch (kind) {
    case Kind::kKit:
      return {8, 23};
    case Kind::kPrimary:
      return {0, 7};
    case Kind::kSecondary:
      return {24, 25};
  }
  return {0, -1};
}

std::vector<std::string> expectedErrors(const Case& c) {
  if (c.loadedBytes != 0) return {};
  switch (c.kind) {
    case Kind::kKit:
      return {"Couldn't open audio file"};
    case Kind::kPrimary:
      return {std::string("Error opening pri file: ") + c.file};
    case Kind::kSecondary:
      return {std::string("Error opening sec file: ") + c.file};
  }
  return {};
}

bool allEmpty(const Engine& engine, SlotRange slots) {
  for (int slot = slots.first; slot <= slots.last; ++slot) {
    if (engine.mixer().slots().sounds[slot].buffer != nullptr) return false;
  }
  return true;
}

// A damaged file either stops the start with the kit's box, or shows its box
// and leaves its layers silent while the rest of the song plays on through a
// section start and its loaders, saving every measure. Material that loads is
// played as it stands; its layers are silent only when it is shorter than
// the edition needs. The sanitizer builds check that nothing is read outside
// the material.
void playsOverDamage(const Edition& edition, uint32_t materialMeasures) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(edition.programName) + ": " + c.what);
    SongDataDirectory data("quorvane-damaged", materialMeasures);
    const std::string path = data.path + "/" + c.file;
    auto damage = [&] {
      fs::remove(path);  // a hard link: the other names keep the good material
      c.damage(path);
    };
    if (!c.afterStart) damage();

    // Start-up damage shows in a few measures; loader damage needs section 1.
    const int32_t start = c.afterStart ? 20 : 8;
    const uint32_t measures = c.afterStart ? 14 : 3;
    BasicSongRig<> rig(start, start - 1, edition, data.path);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool started = rig.start();
    if (c.afterStart) damage();
    uint64_t played = 0;
    uint64_t loud = 0;
    if (started) {
      played = playOffline(rig.engine, rig.host, measures, [&](const uint8_t* bytes, size_t size) {
                 loud += static_cast<uint64_t>(
                     std::count_if(bytes, bytes + size, [](uint8_t b) { return b != 0; }));
                 return true;
               }).bytes;
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();

    const bool kitLoads = c.kind != Kind::kKit || c.loadedBytes != 0;
    EXPECT_EQ(started, kitLoads);
    EXPECT_EQ(rig.host.errors, expectedErrors(c));
    if (!started) continue;
    EXPECT_EQ(played, uint64_t{measures} * kMeasureBytes);
    EXPECT_GT(loud, 0u) << "the other layers play on";
    const uint32_t last = static_cast<uint32_t>(start) + measures - 1;
    EXPECT_EQ(std::max(rig.positions.readEven(), rig.positions.readOdd()),
              static_cast<int32_t>(last));
    EXPECT_EQ(allEmpty(rig.engine, slotsOf(c.kind)), c.loadedBytes < edition.minimumMaterialBytes);
  }
}

TEST(SongDriver, PlaysOnOverDamagedData) {
  playsOverDamage(currentEdition(), 3);
}

TEST(SongDriver, FirstEditionPlaysOnOverDamagedData) {
  playsOverDamage(classicEdition(), 6);
}

}  // namespace
}  // namespace quorvane

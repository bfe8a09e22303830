#include "samples/sample_library.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "offline/offline_host.h"
#include "samples/sample_files.h"
#include "samples/sample_loading.h"
#include "testing/material_fixture.h"
#include "testing/scratch_directory.h"
#include "testing/wav_fixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The library and the files it is read from, reporting to the offline host.
struct FilesFixture {
  explicit FilesFixture(std::string directory) : directory(std::move(directory)) {}
  OfflineHost host;
  SampleLibrary library;
  std::string directory;
  SampleShelf shelf;
  SampleFiles files{library, directory, host, 5, shelf};
};

// A file that is missing or no WAV leaves the sample empty, shows the box,
// and for the primary prints SDL's reason; a loader still sets its flag.
TEST(SampleLoaders, FailedLoadsLeaveTheSampleEmpty) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("sample5.wav"), 100));
  ASSERT_TRUE(writeStereoWav(dir.file("sampleb3.wav"), 100));
  { std::ofstream(dir.file("sample6.wav")) << "not a wave file at all"; }
  FilesFixture f(dir.string());
  SampleLibrary& lib = f.library;
  loadMainSample(f.files, 5);
  loadSecondarySample(f.files, 3);
  ASSERT_NE(lib.mainSample, nullptr);
  fs::remove(dir.file("sample5.wav"));
  fs::remove(dir.file("sampleb3.wav"));

  testing::internal::CaptureStdout();
  loadMainSample(f.files, 5);
  loadSecondarySample(f.files, 3);
  loadMainSample(f.files, 6);
  const std::string printed = testing::internal::GetCapturedStdout();

  EXPECT_EQ(lib.mainSample, nullptr);
  EXPECT_EQ(lib.mainSampleLen, 0u);
  EXPECT_EQ(lib.secondarySample, nullptr);
  EXPECT_EQ(lib.secondarySampleLen, 0u);
  EXPECT_EQ(f.host.errors, (std::vector<std::string>{"Error opening pri file: sample5.wav",
                                                     "Error opening sec file: sampleb3.wav",
                                                     "Error opening pri file: sample6.wav"}));
  const std::string prefix = "Couldn't load main_sample.wav: ";
  ASSERT_EQ(printed.rfind(prefix, 0), 0u) << printed;
  EXPECT_NE(printed.find("\n" + prefix), std::string::npos) << printed;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
  EXPECT_GT(printed.find('\n'), prefix.size()) << "SDL's reason is missing";

  lib.priSampleLoaded = false;
  lib.primaryLoaderMeasure = 30;
  testing::internal::CaptureStdout();
  loadPriSample(&f.files);  // section 1: sample7.wav, not there
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(lib.priSampleLoaded);
  EXPECT_EQ(lib.newActualSample, 7);
  EXPECT_TRUE(lib.loadedPrimary.waiting);
  EXPECT_EQ(lib.loadedPrimary.data, nullptr);
  takeUpPrimary(lib);
  EXPECT_EQ(lib.mainSample, nullptr);
  EXPECT_EQ(lib.mainSampleLen, 0u);
  EXPECT_STREQ(lib.currentFile, "sample7.wav");
  EXPECT_FALSE(lib.loadedPrimary.waiting);
}

TEST(SampleLoaders, DrumKitAndForeignFormats) {
  const ScratchDirectory dir;
  FilesFixture f(dir.string());
  EXPECT_FALSE(loadDrumKit(f.files));
  EXPECT_EQ(f.library.drumSample, nullptr);
  ASSERT_TRUE(writeStereoWav(dir.file("drum_sample.wav"), 250));
  EXPECT_TRUE(loadDrumKit(f.files));
  EXPECT_EQ(f.library.drumSampleLen, 1000u);
  EXPECT_TRUE(f.host.errors.empty());

  // Mono at 22050 Hz: used as it stands, with a warning naming the file.
  ASSERT_TRUE(writeWavBytes(dir.file("sample7.wav"), std::vector<uint8_t>(3000, 1),
                            {.rate = 22050, .bits = 16, .channels = 1}));
  testing::internal::CaptureStderr();
  loadMainSample(f.files, 7);
  const std::string warned = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.library.mainSampleLen, 3000u);
  EXPECT_NE(warned.find("sample7.wav"), std::string::npos) << warned;
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
}

// A file cut short, or one whose data chunk claims far more than it holds,
// plays what it holds, and loading it never asks for the claimed size: under
// a 512 MB address space limit a claim of 4 GB still loads.
TEST(SampleLoaders, AChunkClaimingMoreThanTheFileHoldsLoadsWhatIsThere) {
  const ScratchDirectory dir;
  FilesFixture f(dir.string());
  std::vector<uint8_t> bytes(67);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(3 * i + 1);
  ASSERT_TRUE(writeWavBytes(dir.file("sample7.wav"), bytes));
  loadMainSample(f.files, 7);
  const std::vector<uint8_t> whole(f.library.mainSample,
                                   f.library.mainSample + f.library.mainSampleLen);
  ASSERT_FALSE(whole.empty());

  // Claims: the RIFF size, the data size, both; 4 GB less a little.
  for (const std::vector<long>& offsets : {std::vector<long>{4}, {40}, {4, 40}}) {
    ASSERT_TRUE(writeWavBytes(dir.file("sample7.wav"), bytes));
    {
      std::fstream file(dir.file("sample7.wav"), std::ios::in | std::ios::out | std::ios::binary);
      for (long offset : offsets) {
        file.seekp(offset);
        file.write("\x40\x00\x00\xff", 4);
      }
    }
    loadMainSample(f.files, 7);
    EXPECT_EQ(
        std::vector<uint8_t>(f.library.mainSample, f.library.mainSample + f.library.mainSampleLen),
        whole)
        << offsets.size() << " claims, the first at " << offsets[0];
  }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit leaves";
#else
  const auto loadUnderTheLimit = [&] {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (rlim_t{512} << 20);
    const rlimit space{limit, limit};
    setrlimit(RLIMIT_AS, &space);
    loadMainSample(f.files, 7);
    std::exit(f.library.mainSampleLen == whole.size() ? 0 : 1);
  };
  EXPECT_EXIT(loadUnderTheLimit(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace quorvane

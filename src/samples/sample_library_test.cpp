#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "samples/sample_loading.h"
#include "song/sample_loaders.h"
#include "testing/engine_fixture.h"
#include "testing/scratch_directory.h"
#include "testing/wav_fixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The loader takes the section after the one of the measure it was started
// for, even if the song has moved on by the time it runs.
TEST(SampleLoaders, LoadTheNextSectionsMaterial) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("sample14.wav"), 1000));
  ASSERT_TRUE(writeStereoWav(dir.file("sampleb1.wav"), 600));
  EngineFixture f(currentEdition(), dir.string());
  SampleLibrary& lib = f.engine.samples;
  lib.priSampleLoaded = true;
  lib.secSampleLoaded = true;
  f.engine.play.totalMeasure = 100;

  startPrimaryLoader(f.engine, 62);
  EXPECT_EQ(lib.newActualSample, 14);
  EXPECT_STREQ(lib.currentFile, "sample14.wav");
  ASSERT_NE(lib.mainSample, nullptr);
  EXPECT_EQ(lib.mainSampleLen, 4000u);
  EXPECT_EQ(wordAt(lib.mainSample, 4 * 999), 999);  // the bytes as written
  EXPECT_TRUE(lib.priSampleLoaded);

  startSecondaryLoader(f.engine, 56);
  EXPECT_EQ(lib.newActualSecSample, 1);
  EXPECT_STREQ(lib.currentFile2, "sampleb1.wav");
  EXPECT_EQ(lib.secondarySampleLen, 2400u);
  EXPECT_TRUE(lib.secSampleLoaded);
  EXPECT_EQ(f.host.threadsStarted, 2);
  EXPECT_TRUE(f.host.errors.empty());
}

// A file that is missing or no WAV leaves the sample empty, shows the box,
// and for the primary prints SDL's reason; a loader still sets its flag.
TEST(SampleLoaders, FailedLoadsLeaveTheSampleEmpty) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("sample5.wav"), 100));
  ASSERT_TRUE(writeStereoWav(dir.file("sampleb3.wav"), 100));
  { std::ofstream(dir.file("sample6.wav")) << "not a wave file at all"; }
  EngineFixture f(currentEdition(), dir.string());
  SampleLibrary& lib = f.engine.samples;
  loadMainSample(f.engine.sampleFiles, 5);
  loadSecondarySample(f.engine.sampleFiles, 3);
  ASSERT_NE(lib.mainSample, nullptr);
  fs::remove(dir.file("sample5.wav"));
  fs::remove(dir.file("sampleb3.wav"));

  testing::internal::CaptureStdout();
  loadMainSample(f.engine.sampleFiles, 5);
  loadSecondarySample(f.engine.sampleFiles, 3);
  loadMainSample(f.engine.sampleFiles, 6);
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

  lib.priSampleLoaded = true;
  testing::internal::CaptureStdout();
  startPrimaryLoader(f.engine, 30);  // section 1: sample7.wav, not there
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(lib.priSampleLoaded);
  EXPECT_EQ(lib.newActualSample, 7);
  EXPECT_EQ(lib.mainSample, nullptr);
}

TEST(SampleLoaders, DrumKitAndForeignFormats) {
  const ScratchDirectory dir;
  EngineFixture f(currentEdition(), dir.string());
  EXPECT_FALSE(loadDrumKit(f.engine.sampleFiles));
  EXPECT_EQ(f.engine.samples.drumSample, nullptr);
  ASSERT_TRUE(writeStereoWav(dir.file("drum_sample.wav"), 250));
  EXPECT_TRUE(loadDrumKit(f.engine.sampleFiles));
  EXPECT_EQ(f.engine.samples.drumSampleLen, 1000u);
  EXPECT_TRUE(f.host.errors.empty());

  // Mono at 22050 Hz: used as it stands, with a warning naming the file.
  ASSERT_TRUE(writeWavBytes(dir.file("sample7.wav"), std::vector<uint8_t>(3000, 1),
                            {.rate = 22050, .bits = 16, .channels = 1}));
  testing::internal::CaptureStderr();
  loadMainSample(f.engine.sampleFiles, 7);
  const std::string warned = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.engine.samples.mainSampleLen, 3000u);
  EXPECT_NE(warned.find("sample7.wav"), std::string::npos) << warned;
  EXPECT_EQ(std::count(warned.begin(), warned.end(), '\n'), 1) << warned;
}

// A file cut short, or one whose data chunk claims far more than it holds,
// plays what it holds, and loading it never asks for the claimed size: under
// a 512 MB address space limit a claim of 4 GB still loads.
TEST(SampleLoaders, AChunkClaimingMoreThanTheFileHoldsLoadsWhatIsThere) {
  const ScratchDirectory dir;
  EngineFixture f(currentEdition(), dir.string());
  std::vector<uint8_t> bytes(67);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(3 * i + 1);
  ASSERT_TRUE(writeWavBytes(dir.file("sample7.wav"), bytes));
  loadMainSample(f.engine.sampleFiles, 7);
  const std::vector<uint8_t> whole(f.engine.samples.mainSample,
                                   f.engine.samples.mainSample + f.engine.samples.mainSampleLen);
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
    loadMainSample(f.engine.sampleFiles, 7);
    EXPECT_EQ(std::vector<uint8_t>(f.engine.samples.mainSample,
                                   f.engine.samples.mainSample + f.engine.samples.mainSampleLen),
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
    loadMainSample(f.engine.sampleFiles, 7);
    std::exit(f.engine.samples.mainSampleLen == whole.size() ? 0 : 1);
  };
  EXPECT_EXIT(loadUnderTheLimit(), ::testing::ExitedWithCode(0), "");
#endif
}

// Loaders on real threads: a second start waits for the first loader's flag,
// and whoever sees the flag set sees the number and the buffer.
class ThreadedHost : public OfflineHost {
 public:
  ~ThreadedHost() override {
    for (std::thread& t : threads_) t.join();
  }
  void startThread(ThreadEntry entry, void* arg) override {
    ++threadsStarted;
    threads_.emplace_back(entry, arg);
  }
  void delay(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

 private:
  std::vector<std::thread> threads_;
};

TEST(SampleLoaders, FlagIsSetAfterTheMaterialOnAnotherThread) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("sample16.wav"), 20000));
  ASSERT_TRUE(writeStereoWav(dir.file("sample17.wav"), 30000));
  ThreadedHost host;
  NoPositionStore positions;
  Engine engine(host, currentEdition(), positions, dir.string());
  SampleLibrary& lib = engine.samples;
  lib.priSampleLoaded = true;
  startPrimaryLoader(engine, 126);  // section 3, loads section 4's sample16
  startPrimaryLoader(engine, 150);  // waits for it, then section 5's sample17
  while (!lib.priSampleLoaded.load(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(lib.newActualSample, 17);
  EXPECT_EQ(lib.mainSampleLen, 120000u);
  ASSERT_NE(lib.mainSample, nullptr);
  EXPECT_EQ(wordAt(lib.mainSample, 4 * 29999), 29999 & 0x7fff);
  EXPECT_EQ(host.threadsStarted, 2);
}

}  // namespace
}  // namespace quorvane

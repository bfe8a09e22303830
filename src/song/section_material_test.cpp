#include "song/section_material.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "offline/offline_host.h"
#include "testing/material_fixture.h"
#include "testing/scratch_directory.h"
#include "testing/wav_fixture.h"

namespace quorvane {
namespace {

// The loader takes the section after the one of the measure it was started
// for, even if the song has moved on by the time it runs; only offsets 30
// (primary) and 24 (secondary) start one. What it read is in use only once
// the main thread has asked for it.
TEST(SampleLoaders, LoadTheNextSectionsMaterial) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("sample14.wav"), 1000));
  ASSERT_TRUE(writeStereoWav(dir.file("sampleb1.wav"), 600));
  OfflineHost host;
  SectionMaterial material(host, dir.string(), 5);
  const SampleLibrary& lib = material.library();
  for (uint32_t m : {32u, 55u, 57u, 61u, 63u}) material.startLoadersAt(m);
  EXPECT_EQ(host.threadsStarted, 0) << "a loader started off its offset";

  material.startLoadersAt(62);
  EXPECT_EQ(lib.newActualSample, 14);
  EXPECT_TRUE(lib.priSampleLoaded);
  EXPECT_EQ(lib.mainSample, nullptr) << "in use before the main thread took it up";
  const MaterialView primary = material.primary();
  EXPECT_STREQ(lib.currentFile, "sample14.wav");
  ASSERT_NE(primary.bytes, nullptr);
  EXPECT_EQ(primary.length, 4000u);
  EXPECT_EQ(wordAt(primary.bytes, 4 * 999), 999);  // the bytes as written

  material.startLoadersAt(56);
  EXPECT_EQ(lib.newActualSecSample, 1);
  EXPECT_TRUE(lib.secSampleLoaded);
  EXPECT_EQ(lib.secondarySample, nullptr) << "in use before the main thread took it up";
  const SectionSamples taken = material.takeUpLoaded();
  EXPECT_STREQ(lib.currentFile2, "sampleb1.wav");
  EXPECT_EQ(lib.secondarySampleLen, 2400u);
  EXPECT_EQ(taken.primary, 14);
  EXPECT_EQ(taken.secondary, 1);
  EXPECT_EQ(host.threadsStarted, 2);
  EXPECT_TRUE(host.errors.empty());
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
  SectionMaterial material(host, dir.string(), 5);
  const SampleLibrary& lib = material.library();
  material.startLoadersAt(126);                     // section 3, loads section 4's sample16
  material.startLoadersAt(158);                     // waits for it, then section 5's sample17
  const MaterialView primary = material.primary();  // waits for the flag
  EXPECT_EQ(lib.newActualSample, 17);
  EXPECT_EQ(primary.length, 120000u);
  ASSERT_NE(primary.bytes, nullptr);
  EXPECT_EQ(wordAt(primary.bytes, 4 * 29999), 29999 & 0x7fff);
  EXPECT_EQ(host.threadsStarted, 2);
}

}  // namespace
}  // namespace quorvane

#include "samples/sample_shelf.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "offline/offline_host.h"
#include "samples/sample_files.h"
#include "samples/sample_loading.h"
#include "testing/scratch_directory.h"
#include "testing/wav_fixture.h"

namespace quorvane {
namespace {

// Two songs on one shelf read one copy of a file they hold at once; once
// neither holds it, the file is read again as it now stands.
TEST(SampleShelf, SongsHoldOneCopyOfWhatTheyReadAtOnce) {
  const ScratchDirectory dir;
  ASSERT_TRUE(writeStereoWav(dir.file("drum_sample.wav"), 250));
  const std::string directory = dir.string();
  SampleShelf shelf;
  OfflineHost host;
  SampleLibrary first;
  auto second = std::make_unique<SampleLibrary>();
  SampleFiles firstFiles{first, directory, host, 5, shelf};
  SampleFiles secondFiles{*second, directory, host, 5, shelf};

  ASSERT_TRUE(loadDrumKit(firstFiles));
  ASSERT_TRUE(loadDrumKit(secondFiles));
  EXPECT_EQ(first.drumSample, second->drumSample) << "a second copy of a file in use";

  ASSERT_TRUE(writeStereoWav(dir.file("drum_sample.wav"), 300));
  ASSERT_TRUE(loadDrumKit(firstFiles));
  EXPECT_EQ(first.drumSampleLen, 1000u) << "the other song still holds the file";
  second.reset();
  ASSERT_TRUE(loadDrumKit(firstFiles));
  EXPECT_EQ(first.drumSampleLen, 1200u) << "a file no song held was not read again";
}

// Bytes as SDL's loader would hand them over, for a loader made by a test.
HeldSample bytesOf(uint32_t length) {
  auto* data = static_cast<uint8_t*>(SDL_malloc(length));
  std::memset(data, 7, length);
  return std::make_shared<const SampleBytes>(data, length);
}

// Songs asking for a file at once wait for one read of it instead of each
// reading a copy (the peak memory of a render in pieces); a failed read is
// not kept, so the next song tries again.
TEST(SampleShelf, OneReadForSongsAskingAtOnceAndNoneKeptWhenItFails) {
  SampleShelf shelf;
  std::atomic<int> reads{0};
  std::atomic<bool> go{false};
  std::vector<HeldSample> held(8);
  std::vector<std::thread> songs;
  for (HeldSample& h : held) {
    songs.emplace_back([&] {
      while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
      h = shelf.take("kit", [&] {
        reads.fetch_add(1, std::memory_order_relaxed);
        return bytesOf(64);
      });
    });
  }
  go.store(true, std::memory_order_release);
  for (std::thread& t : songs) t.join();
  EXPECT_EQ(reads.load(), 1);
  for (const HeldSample& h : held) EXPECT_EQ(h.get(), held.front().get());

  EXPECT_EQ(shelf.take("missing", [] { return HeldSample(); }), nullptr);
  EXPECT_NE(shelf.take("missing", [] { return bytesOf(4); }), nullptr) << "a failed read was kept";
}

}  // namespace
}  // namespace quorvane

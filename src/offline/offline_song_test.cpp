/*
 * Plays short songs through playOffline and checks what its sinks receive. render() gathers the
 * sound and, when asked, the measures prepared; the tests hold these against a second run, silence
 * or an expected run of measures. The last test calls playOffline itself, to refuse sound partway.
 */
#include "offline/offline_song.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testing/song_fixture.h"

namespace quorvane {
namespace {

struct Rendered {
  std::vector<uint8_t> audio;
  std::vector<uint32_t> prepared;  // only when traced
};

Rendered render(int32_t start, uint32_t measures, bool traced) {
  SongRig rig(start, start);
  // EXPECT rather than ASSERT: the fatal form cannot be used in a function that returns a value.
  EXPECT_TRUE(rig.start());
  Rendered out;
  const MeasureSink onMeasure = [&out](const MeasureTrace& t) {
    out.prepared.push_back(t.measure);
  };
  playOffline(
      rig.engine, rig.host, measures,
      [&out](const uint8_t* bytes, size_t size) {
        out.audio.insert(out.audio.end(), bytes, bytes + size);
        return true;
      },
      traced ? onMeasure : MeasureSink{});
  // Traced or not, playback must leave no mixdown report behind; TraceScope switches it off as
  // playOffline returns.
  EXPECT_EQ(rig.engine.mixer().loopMix().report, nullptr);
  return out;
}

bool silent(const uint8_t* begin, const uint8_t* end) {
  return std::all_of(begin, end, [](uint8_t b) { return b == 0; });
}

TEST(OfflineSong, RendersTheSameBytesEveryTimeWithOrWithoutATrace) {
  const Rendered first = render(10, 2, false);
  const Rendered again = render(10, 2, false);
  const Rendered traced = render(10, 2, true);
  // Fatal, because the silence check below reads a whole measure from this buffer.
  ASSERT_EQ(first.audio.size(), 2u * kMeasureBytes);
  EXPECT_TRUE(first.audio == again.audio);
  EXPECT_TRUE(first.audio == traced.audio);
  // The trace names the replay before the sound and the measures heard.
  EXPECT_EQ(traced.prepared, measureRun(2, 11));
  // The replay has built the layers: the first measure heard already sounds.
  EXPECT_FALSE(silent(first.audio.data(), first.audio.data() + kMeasureBytes));
}

TEST(OfflineSong, FromMeasureOneTheFirstMeasureIsSilence) {
  // Nothing prepared measure 1's half before the device first played it.
  const Rendered out = render(1, 2, true);
  EXPECT_TRUE(silent(out.audio.data(), out.audio.data() + kMeasureBytes));
  EXPECT_FALSE(silent(out.audio.data() + kMeasureBytes, out.audio.data() + out.audio.size()));
  // Playback ends with the last byte of measure 2, before the main loop gets to prepare measure 3.
  EXPECT_EQ(out.prepared, measureRun(1, 2));
}

TEST(OfflineSong, StopsWhenTheOutputRefusesMore) {
  SongRig rig(1, 1);
  ASSERT_TRUE(rig.start());
  int requests = 0;
  const OfflinePlayback playback = playOffline(
      rig.engine, rig.host, 10, [&requests](const uint8_t*, size_t) { return ++requests < 3; });
  EXPECT_TRUE(playback.stopped);
  EXPECT_EQ(requests, 3);
  // The refused third request counts too: the total grows before the sink is asked.
  EXPECT_EQ(playback.bytes, 3u * currentEdition().deviceSamples * kBytesPerFrame);
}

}  // namespace
}  // namespace quorvane

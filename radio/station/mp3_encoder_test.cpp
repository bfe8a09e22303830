// The MP3 stream, decoded by ffmpeg and by GStreamer as players do, starts
// on the frame it was given: the encoder's and the decoder's delay are left
// out, so an MP3 listener hears the same frame as an Ogg one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "station/encoder.h"
#include "testing/scratch_directory.h"

namespace quorvane::radio {
namespace {

constexpr size_t kFrames = 3 * 44100;

// Noise, the same every run: a correlation with it has one sharp peak.
std::vector<int16_t> noise() {
  std::vector<int16_t> samples(2 * kFrames);
  uint32_t state = 12345;
  for (int16_t& sample : samples) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<int16_t>(static_cast<int32_t>(state >> 16) % 8000);
  }
  return samples;
}

std::vector<int16_t> decode(const std::string& command) {
  std::vector<int16_t> samples;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return samples;
  int16_t buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, sizeof buffer[0], 4096, pipe)) > 0) {
    samples.insert(samples.end(), buffer, buffer + got);
  }
  pclose(pipe);
  return samples;
}

// Where the decoded sound's frame 22050 sits in the original, less 22050.
long offset(const std::vector<int16_t>& original, const std::vector<int16_t>& decoded) {
  constexpr long kAt = 22050;
  constexpr long kLength = 44100;
  constexpr long kReach = 3000;
  double best = -1e30;
  long bestLag = 0;
  for (long lag = -kReach; lag <= kReach; ++lag) {
    double dot = 0;
    for (long i = 0; i < kLength; ++i) {
      dot += static_cast<double>(original[2 * (kAt + lag + i)]) * decoded[2 * (kAt + i)];
    }
    if (dot > best) {
      best = dot;
      bestLag = lag;
    }
  }
  return bestLag;
}

TEST(Mp3Encoder, DecodersStartOnTheFirstFrame) {
  const std::vector<int16_t> original = noise();
  std::string bytes;
  std::string error;
  EncoderSettings settings;
  settings.codec = Codec::mp3;
  auto encoder = Encoder::create(settings, bytes, error);
  ASSERT_TRUE(encoder) << error;
  // In pieces, as the station hands them over.
  for (size_t frame = 0; frame < kFrames; frame += 4096) {
    ASSERT_TRUE(encoder->encode(original.data() + 2 * frame,
                                std::min<size_t>(4096, kFrames - frame), bytes));
  }
  ASSERT_TRUE(encoder->finish(bytes));
  const ScratchDirectory scratch;
  const std::string file = scratch.file("noise.mp3");
  std::ofstream(file, std::ios::binary) << bytes;

  const struct {
    const char* player;
    std::string command;
  } players[] = {
      {"ffmpeg",
       "ffmpeg -nostdin -loglevel error -i '" + file + "' -f s16le -ac 2 -ar 44100 - 2>/dev/null"},
      {"gstreamer", "gst-launch-1.0 -q filesrc location='" + file +
                        "' ! decodebin ! audioconvert ! audio/x-raw,format=S16LE,channels=2,"
                        "rate=44100 ! fdsink fd=1 2>/dev/null"},
  };
  for (const auto& [player, command] : players) {
    const std::vector<int16_t> decoded = decode(command);
    ASSERT_GT(decoded.size(), 2 * 88200u) << player;
    EXPECT_EQ(offset(original, decoded), 0) << player;
  }
}

}  // namespace
}  // namespace quorvane::radio

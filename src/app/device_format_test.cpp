/*
 * Runs formatIsUsable over a table in which one row is usable and the others differ from it in
 * rate, sample format or channel count.
 */
#include "app/device_format.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(DeviceFormat, OnlyTheMusicsOwnFormatIsUsable) {
  struct Case {
    int freq;
    Uint16 format;
    Uint8 channels;
    bool usable;
  };
  // Byte order and signedness count too: 16 bits at 44100 Hz in stereo still fail as AUDIO_S16MSB
  // or AUDIO_U16LSB.
  const Case cases[] = {
      {44100, AUDIO_S16LSB, 2, true},  {48000, AUDIO_S16LSB, 2, false},
      {22050, AUDIO_S16LSB, 2, false}, {44100, AUDIO_S16MSB, 2, false},
      {44100, AUDIO_U16LSB, 2, false}, {44100, AUDIO_U8, 2, false},
      {44100, AUDIO_S8, 2, false},     {44100, AUDIO_S16LSB, 1, false},
      {44100, AUDIO_S16LSB, 6, false}, {0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SDL_AudioSpec granted = {};
    granted.freq = c.freq;
    granted.format = c.format;
    granted.channels = c.channels;
    // The same in each row, since the buffer size takes no part in the verdict.
    granted.samples = 4192;
    EXPECT_EQ(formatIsUsable(granted), c.usable)
        << c.freq << " Hz, format 0x" << std::hex << c.format << std::dec << ", " << int{c.channels}
        << " channels";
  }
}

}  // namespace
}  // namespace quorvane

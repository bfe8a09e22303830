#pragma once
#include <cstdint>

// The one audio format of the whole program: signed 16-bit little-endian,
// two interleaved channels, 44100 frames per second. Nothing is converted.
namespace quorvane {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr uint32_t kBytesPerFrame = kChannels * sizeof(int16_t);
inline constexpr uint32_t kBytesPerSecond = kSampleRate * kBytesPerFrame;
inline constexpr uint32_t kSecondsPerMeasure = 4;
inline constexpr uint32_t kFramesPerMeasure = kSecondsPerMeasure * kSampleRate;
inline constexpr uint32_t kMeasureBytes = kFramesPerMeasure * kBytesPerFrame;
static_assert(kBytesPerSecond == 176400 && kMeasureBytes == 705600, "the song's sizes");
inline constexpr uint32_t kChunkBytes = 44100;  // a quarter second; the mixdown's unit
inline constexpr int kChunksPerMeasure = 16;
inline constexpr uint32_t kStepBytes = 22050;  // a sixteenth at 120 BPM
inline constexpr uint32_t kSwingBytes = 7350;  // odd steps come a third of a step late
inline constexpr int kStepsPerMeasure = 32;
inline constexpr uint32_t kDrumCellBytes = 88200;  // half a second of the drum kit
static_assert(kChunkBytes * kChunksPerMeasure == kMeasureBytes &&
                  kStepBytes * kStepsPerMeasure == kMeasureBytes,
              "chunks and steps tile the measure");
inline constexpr uint32_t kMeasuresPerSection = 32;
inline constexpr uint32_t kMeasuresPerGroup = 8;
// The material every sample holds at least: the first edition folds offsets
// into the first half of it, which must hold three measures.
inline constexpr uint32_t kFoldedMaterialBytes = 6 * kMeasureBytes;
inline constexpr int kSilentVolume = 0;
inline constexpr int kFullVolume = 128;  // SDL_MixAudio's unity level

}  // namespace quorvane

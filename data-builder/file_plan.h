#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace quorvane::data {

// The sample numbers the program asks for: the primary samples of the
// eighteen-section cycle and the fifteen secondary samples.
std::span<const int> primaryNumbers();
std::span<const int> secondaryNumbers();

std::string primaryFileName(int number);
std::string secondaryFileName(int number);
inline constexpr const char* kDrumKitFileName = "drum_sample.wav";
inline constexpr const char* kPictureFileName = "graph.bmp";

// Every sample must hold at least this much: the sequencer keeps two
// measures after any start it picks from the first half of the material.
inline constexpr uint32_t kMinimumSampleBytes = 4233600;
inline constexpr uint32_t kCellBytes = 88200;

}  // namespace quorvane::data

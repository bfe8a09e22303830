#pragma once

namespace quorvane::data {

// RMS level in dBFS of each sample file. The program plays a primary layer
// at its table volume less 10 and a secondary layer at its table volume less
// 20 (of 128); the material makes up for the table so that the layers meet
// at about the same level, as far as full-level material allows.
double primaryRmsDb(int number);
double secondaryRmsDb(int number);

// No sample peaks above this.
inline constexpr double kSampleCeilingDb = -0.5;

}  // namespace quorvane::data

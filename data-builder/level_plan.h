#pragma once

namespace quorvane::data {

// Peak level in dBFS of each sample file. The program plays a primary layer
// at its table volume less 10 and a secondary layer at its table volume less
// 20 (of 128); the material makes up for the table so that the layers meet
// at about the same level, within what the mixdown and its reverb can take.
double primaryPeakDb(int number);
double secondaryPeakDb(int number);

}  // namespace quorvane::data

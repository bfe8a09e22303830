#pragma once
#include <cstdint>
#include <vector>

#include "music/harmony.h"
#include "music/score_writing.h"

namespace quorvane::data {

// One line of a sample: what it plays, how, and where.
struct PartPlan {
  enum Kind { kChords, kBass, kArpeggio, kMelody };
  Kind kind = kChords;
  Voice voice;
  int low = 60;  // lowest MIDI note of the line's register
  Rhythm rhythm;
};

// A whole sample: its lines over a loop of `kLoopBars` bars, and which lines
// play in each pass of the loop (bit i for line i).
struct MaterialPlan {
  int number = 0;
  int progression = 0;  // index into the progressions of the key's mode
  std::vector<PartPlan> parts;
  std::vector<uint32_t> passes;
};

inline constexpr int kLoopBars = 8;

// The plans of the primary and secondary samples, by sample number.
const MaterialPlan& primaryPlan(int number);
const MaterialPlan& secondaryPlan(int number);

// The chord progression a plan follows in `key`: the plan's choice among
// the progressions that suit a minor or a major key.
Progression progressionFor(const MaterialPlan& plan, const Key& key);

// The plan's lines written out for `key`, one loop long.
std::vector<Part> writeParts(const MaterialPlan& plan, const Key& key, int digitOffset);

}  // namespace quorvane::data

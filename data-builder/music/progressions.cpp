#include <array>

#include "music/material_plan.h"

namespace quorvane::data {
namespace {

using namespace chords;

// A house bass line stands level with the kick: the bass parts play louder
// than their voices' balance against the chords, and an octave above the
// register of their plans (E2 and up), over the kicks' notes (41 to 73 Hz)
// rather than on them, where they carry the harmony without the large
// peaks of low notes.
constexpr float kBassLift = 1.5f;
constexpr int kBassRegisterLift = 12;

// Minor keys: the deep house round, the two-chord vamp, the eleventh with its
// neighbours, the walk down, and the quartal turn. Made on first use: the
// chords are another file's constants, which a table of this file's own made
// before main could copy before they were made.
const std::array<Progression, 5>& minorProgressions() {
  static const std::array<Progression, 5> minor = {{
      {{kMinorSeventh, kRelativeSixth, kFourthSus, kSeventhSus}, 2},
      {{kMinorSeventh, kFourthSus}, 1},
      {{kMinorEleventh, kMinorEleventh, kSeventhSus, kFourthSus}, 2},
      {{kMinorSeventh, kSeventhSus, kRelativeSixth, kFourthSus}, 2},
      {{kMinorSeventh, kFifthQuartal, kFourthSus, kMinorSeventh}, 2},
  }};
  return minor;
}

// Major keys, the tonic on the relative sixth chord: I6 vi7 ii7sus V6sus,
// and the I6 - ii7sus vamp.
const std::array<Progression, 2>& majorProgressions() {
  static const std::array<Progression, 2> major = {{
      {{kRelativeSixth, kMinorSeventh, kFourthSus, kSeventhSus}, 2},
      {{kRelativeSixth, kFourthSus}, 1},
  }};
  return major;
}

}  // namespace

Progression progressionFor(const MaterialPlan& plan, const Key& key) {
  const size_t i = static_cast<size_t>(plan.progression);
  if (key.major) return majorProgressions()[i % majorProgressions().size()];
  return minorProgressions()[i % minorProgressions().size()];
}

std::vector<Part> writeParts(const MaterialPlan& plan, const Key& key, int digitOffset) {
  const Progression progression = progressionFor(plan, key);
  std::vector<Part> parts;
  for (const PartPlan& p : plan.parts) {
    switch (p.kind) {
      case PartPlan::kChords:
        parts.push_back(chordPart(key, progression, kLoopBars, p.rhythm, p.low, p.voice));
        break;
      case PartPlan::kBass: {
        Voice lifted = p.voice;
        lifted.gain *= kBassLift;
        parts.push_back(
            bassPart(key, progression, kLoopBars, p.rhythm, p.low + kBassRegisterLift, lifted));
        break;
      } break;
      case PartPlan::kArpeggio:
        parts.push_back(arpeggioPart(key, progression, kLoopBars, p.rhythm, p.low, p.voice));
        break;
      case PartPlan::kMelody:
        parts.push_back(melodyPart(key, kLoopBars, p.rhythm, p.low, digitOffset, p.voice));
        digitOffset += 97;
        break;
    }
  }
  return parts;
}

}  // namespace quorvane::data

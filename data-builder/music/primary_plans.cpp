/*
 * Holds the primary samples' scores as one table: the lines of each, their instruments, registers
 * and rhythms, and which of them rest in each pass of the loop. The renderer looks a plan up by
 * number, reads its passes and has writeParts turn the lines into notes. No plan names a key, so
 * the pitches come from the key given there, the progression index and each line's register. Masks
 * count lines in the order written, so moving a line within a plan means changing its masks too.
 */
#include <map>
#include <stdexcept>

#include "music/gm_programs.h"
#include "music/material_plan.h"
#include "music/rhythms.h"

namespace quorvane::data {
namespace {

using namespace rhythms;
using P = PartPlan;
// Bit 0 stands for a plan's first line. A fourth line would need a mask with bit 3 set, or it
// would rest in every pass.
constexpr uint32_t kAll = 0b111;
constexpr uint32_t kNoThird = 0b011;   // the third line rests
constexpr uint32_t kNoSecond = 0b101;  // the second line rests
constexpr uint32_t kNoFirst = 0b110;   // the first line rests

// Classic house chords: piano, organ, strings, brass and stabs over a bass,
// three lines each. Registers and levels keep the chords on top and the
// bass moving underneath.
const std::map<int, MaterialPlan>& plans() {
  // Filled once, on the first call, and kept until the program ends, so references to its plans
  // stay valid. The language makes this first call safe between threads.
  static const std::map<int, MaterialPlan> table = [] {
    std::map<int, MaterialPlan> t;
    // The plan's own number is the key: the order of the calls does not matter, but a repeated
    // number would silently replace the earlier plan.
    auto add = [&t](MaterialPlan p) { t[p.number] = std::move(p); };
    // Bass registers and gains are written before the lift in writeParts, which turns this 33 and
    // 0.7 into 45 and 1.05.
    add({5,
         0,
         {{P::kChords, {gm::kBrightPiano, 92, 54, 1.0f}, 57, kPianoHouse},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 33, kBassOctaves},
          {P::kChords, {gm::kStrings, 70, 76, 0.5f}, 64, kHeldTwoBars}},
         {kAll, kNoThird, kAll}});
    add({7,
         1,
         {{P::kChords, {gm::kPercussiveOrgan, 95, 60, 1.0f}, 55, kOrganStabs},
          {P::kBass, {gm::kSynthBass2, 100, 64, 0.7f}, 31, kOrganStabs},
          {P::kChords, {gm::kDrawbarOrgan, 70, 72, 0.4f}, 64, kHeldBar}},
         {kNoThird, kAll, kAll}});
    // The arpeggio starts over from its first tone every two bars, even between the two equal
    // chords that open this progression in a minor key: arpeggioPart compares the chords'
    // addresses, not their contents.
    add({14,
         2,
         {{P::kChords, {gm::kStrings, 85, 50, 0.8f}, 57, kHeldBar},
          {P::kArpeggio, {gm::kPizzicato, 95, 82, 1.0f}, 60, kEighths},
          {P::kBass, {gm::kFingeredBass, 100, 64, 0.7f}, 33, kDottedPairs}},
         {kAll, kNoSecond, kAll}});
    // The lowest bass register of the table: 28 is lifted to 40, which is E2 at about 82 Hz, just
    // above the kicks' 73 Hz.
    add({15,
         3,
         {{P::kChords, {gm::kBrassSection, 100, 58, 1.0f}, 55, kPianoStabs},
          {P::kBass, {gm::kSynthBass2, 105, 64, 0.7f}, 28, kBassOctaves},
          {P::kChords, {gm::kSynthStrings1, 70, 74, 0.45f}, 62, kHeldTwoBars}},
         {kAll, kNoThird, kAll}});
    add({16,
         0,
         {{P::kChords, {gm::kRhodes, 90, 56, 1.0f}, 57, kThreeThreeTwo},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 35, kRestOnOne},
          {P::kChords, {gm::kChoirPad, 70, 74, 0.45f}, 64, kHeldTwoBars}},
         {kAll, kNoThird, kAll}});
    add({17,
         0,
         {{P::kChords, {gm::kChoirAahs, 85, 70, 0.7f}, 60, kHeldTwoBars},
          {P::kChords, {gm::kGrandPiano, 95, 56, 1.0f}, 55, kOffBeatsHeld},
          {P::kBass, {gm::kFingeredBass, 100, 64, 0.7f}, 31, kBassOctaves}},
         {kAll, kNoFirst, kAll}});
    add({12,
         1,
         {{P::kChords, {gm::kOrchestraHit, 110, 64, 1.0f}, 55, kOrchestraHits},
          {P::kChords, {gm::kStrings, 80, 70, 0.6f}, 62, kHeldBar},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 31, kPianoHouse}},
         {kAll, kAll, kNoFirst}});
    // Index 4 reaches the fifth minor progression; the major list has two entries, so there 4 % 2
    // picks its first.
    add({21,
         4,
         {{P::kChords, {gm::kDrawbarOrgan, 95, 58, 0.8f}, 57, kOrganChords},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 33, kBassBounce},
          {P::kArpeggio, {gm::kMarimba, 85, 80, 0.8f}, 69, kEighths}},
         {kNoThird, kAll, kAll}});
    add({18,
         2,
         {{P::kChords, {gm::kSynthBrass1, 100, 56, 0.9f}, 55, kDottedPairs},
          {P::kChords, {gm::kBrightPiano, 85, 74, 0.8f}, 62, kOffBeats},
          {P::kBass, {gm::kSynthBass2, 100, 64, 0.7f}, 35, kBassOctaves}},
         {kNoSecond, kAll, kAll}});
    add({19,
         0,
         {{P::kChords, {gm::kGrandPiano, 95, 56, 1.0f}, 57, kGospel},
          {P::kBass, {gm::kFingeredBass, 100, 64, 0.7f}, 33, kDottedPairs},
          {P::kChords, {gm::kDrawbarOrgan, 65, 74, 0.4f}, 64, kHeldTwoBars}},
         {kAll, kNoThird, kAll}});
    add({20,
         3,
         {{P::kChords, {gm::kSlowStrings, 85, 72, 0.7f}, 59, kHeldTwoBars},
          {P::kChords, {gm::kElectricPiano2, 95, 56, 1.0f}, 57, kOffBeatsHeld},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 35, kSwingPairs}},
         {kAll, kNoFirst, kAll}});
    add({13,
         1,
         {{P::kChords, {gm::kBrassSection, 105, 58, 1.0f}, 57, kBrassPush},
          {P::kChords, {gm::kRockOrgan, 80, 72, 0.5f}, 60, kHalfNotes},
          {P::kBass, {gm::kFingeredBass, 100, 64, 0.7f}, 33, kBassOctaves}},
         {kAll, kNoFirst, kAll}});
    add({6,
         3,
         {{P::kChords, {gm::kBrightPiano, 95, 56, 1.0f}, 57, kDottedPairs},
          {P::kChords, {gm::kStrings, 75, 74, 0.5f}, 64, kHeldTwoBars},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 33, kOffBeats}},
         {kAll, kNoSecond, kAll}});
    // Here the bass is the third line, so the middle pass leaves the Rhodes and strings without
    // one.
    add({22,
         0,
         {{P::kChords, {gm::kRhodes, 90, 56, 1.0f}, 55, kLongShort},
          {P::kChords, {gm::kSynthStrings1, 75, 74, 0.5f}, 62, kHeldTwoBars},
          {P::kBass, {gm::kSynthBass2, 100, 64, 0.7f}, 31, kSwingPairs}},
         {kAll, kNoThird, kAll}});
    add({23,
         2,
         {{P::kChords, {gm::kVoiceOohs, 90, 72, 0.7f}, 60, kHeldBar},
          {P::kChords, {gm::kGrandPiano, 95, 56, 1.0f}, 53, kPianoStabs},
          {P::kBass, {gm::kFingeredBass, 100, 64, 0.7f}, 29, kDottedPairs}},
         {kAll, kNoSecond, kAll}});
    // This organ bass is written at 40 and sounds from 52 up, above the registers of the other
    // basses.
    add({11,
         1,
         {{P::kChords, {gm::kSynthBrass2, 100, 58, 1.0f}, 55, kDottedPairs},
          {P::kBass, {gm::kDrawbarOrgan, 100, 64, 0.6f}, 40, kOrganStabs},
          {P::kChords, {gm::kWarmPad, 75, 72, 0.5f}, 64, kHeldTwoBars}},
         {kAll, kNoThird, kAll}});
    add({26,
         0,
         {{P::kChords, {gm::kBrightPiano, 100, 56, 1.0f}, 57, kPianoStabs},
          {P::kChords, {gm::kStrings, 80, 74, 0.6f}, 64, kHeldBar},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 33, kBassRolling}},
         {kAll, kAll, kNoSecond}});
    add({27,
         4,
         {{P::kChords, {gm::kSynthStrings2, 85, 72, 0.7f}, 60, kHeldTwoBars},
          {P::kChords, {gm::kBrassSection, 100, 56, 1.0f}, 53, kOffBeats},
          {P::kBass, {gm::kSynthBass1, 100, 64, 0.7f}, 29, kBassOctaves}},
         {kAll, kNoSecond, kAll}});
    return t;
  }();
  return table;
}

}  // namespace

// Throws std::out_of_range for a number that has no plan, rather than handing back an empty one
// that would render with no lines.
const MaterialPlan& primaryPlan(int number) {
  const auto it = plans().find(number);
  if (it == plans().end()) throw std::out_of_range("no primary plan " + std::to_string(number));
  return it->second;
}

}  // namespace quorvane::data

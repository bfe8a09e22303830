/*
 * Holds the secondary samples' scores, one or two lines each, in a table that is filled on first
 * use and looked up by number. writeParts turns a plan into notes: chords and arpeggios follow the
 * progression, while tunes follow the key and the digits of pi. The number also selects the digits
 * a tune reads and the trim in level_plan.cpp, so renumbering a plan changes its notes or its
 * loudness.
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
constexpr uint32_t kBoth = 0b11;
// Also the mask of the plans with a single line, which then plays in every pass.
constexpr uint32_t kFirst = 0b01;

// Lines that answer the chords: pads, choirs, arpeggios and tunes.
const std::map<int, MaterialPlan>& plans() {
  static const std::map<int, MaterialPlan> table = [] {
    std::map<int, MaterialPlan> t;
    // A number used twice would silently keep just the later plan.
    auto add = [&t](MaterialPlan p) { t[p.number] = std::move(p); };
    add({1,
         0,
         {{P::kChords, {gm::kWarmPad, 85, 52, 1.0f}, 60, kHeldTwoBars},
          {P::kChords, {gm::kChoirPad, 70, 76, 0.7f}, 67, kHeldTwoBars}},
         {kBoth, kFirst, kBoth}});
    // melodyPart takes no progression, so the 2 steers the strings alone. The tune starts at digit
    // 5000 + 10 * 307 = 8070.
    add({10,
         2,
         {{P::kMelody, {gm::kVoiceOohs, 95, 64, 1.0f}, 64, kTuneLong},
          {P::kChords, {gm::kSlowStrings, 60, 72, 0.35f}, 55, kHeldTwoBars}},
         {kBoth, kBoth, kFirst}});
    add({11,
         0,
         {{P::kArpeggio, {gm::kSquareLead, 90, 70, 1.0f}, 64, kSixteenths}},
         {kFirst, kFirst, kFirst}});
    add({2,
         1,
         {{P::kMelody, {gm::kFlute, 100, 60, 1.0f}, 60, kTuneHook},
          {P::kChords, {gm::kWarmPad, 60, 72, 0.4f}, 57, kHeldTwoBars}},
         {kBoth, kFirst, kBoth}});
    add({3,
         3,
         {{P::kChords, {gm::kChoirAahs, 90, 64, 1.0f}, 60, kDottedHalfTwoBars}},
         {kFirst, kFirst, kFirst}});
    add({13,
         0,
         {{P::kArpeggio, {gm::kVibraphone, 95, 70, 1.0f}, 64, kEighths}},
         {kFirst, kFirst, kFirst}});
    add({14,
         2,
         {{P::kMelody, {gm::kSlowStrings, 100, 58, 1.0f}, 64, kTuneSlow},
          {P::kChords, {gm::kChoirPad, 60, 72, 0.35f}, 55, kHeldTwoBars}},
         {kBoth, kFirst, kBoth}});
    // Takes the largest cut in kSecondaryTrimDb, 6 dB; a change to its lines or rhythm calls for
    // another look at that figure.
    add({4,
         1,
         {{P::kMelody, {gm::kAltoSax, 100, 60, 1.0f}, 62, kTuneCalls},
          {P::kChords, {gm::kWarmPad, 60, 72, 0.4f}, 55, kHeldTwoBars}},
         {kBoth, kFirst, kBoth}});
    add({5,
         0,
         {{P::kChords, {gm::kPolySynth, 95, 64, 1.0f}, 60, kGospel}},
         {kFirst, kFirst, kFirst}});
    // The arpeggio restarts with each chord: every two bars in a minor key, but every bar in a
    // major one, where 3 % 2 picks the vamp.
    add({6,
         3,
         {{P::kArpeggio, {gm::kSawLead, 95, 60, 1.0f}, 59, kGallop}},
         {kFirst, kFirst, kFirst}});
    add({15,
         0,
         {{P::kChords, {gm::kHaloPad, 95, 64, 1.0f}, 62, kHeldTwoBars}},
         {kFirst, kFirst, kFirst}});
    add({7,
         0,
         {{P::kChords, {gm::kSynthStrings1, 90, 64, 1.0f}, 64, kHeldTwoBars}},
         {kFirst, kFirst, kFirst}});
    // Both arpeggios restart every bar with the vamp's chords. In between they drift apart, as
    // kEighths has 8 strikes a bar and kGallop 12.
    add({12,
         1,
         {{P::kArpeggio, {gm::kMusicBox, 100, 56, 1.0f}, 72, kEighths},
          {P::kArpeggio, {gm::kCelesta, 90, 76, 0.7f}, 67, kGallop}},
         {kBoth, kFirst, kBoth}});
    add({9,
         0,
         {{P::kMelody, {gm::kSynthVoice, 100, 64, 1.0f}, 62, kTuneFloat},
          {P::kChords, {gm::kHaloPad, 70, 56, 0.7f}, 55, kHeldTwoBars}},
         {kBoth, kBoth, kFirst}});
    add({8,
         4,
         {{P::kMelody, {gm::kPanFlute, 100, 60, 1.0f}, 58, kTuneHook},
          {P::kChords, {gm::kWarmPad, 65, 72, 0.45f}, 56, kHeldTwoBars}},
         {kBoth, kFirst, kBoth}});
    return t;
  }();
  return table;
}

}  // namespace

// The reference points into the table and stays valid until the program ends; an unknown number
// throws std::out_of_range.
const MaterialPlan& secondaryPlan(int number) {
  const auto it = plans().find(number);
  if (it == plans().end()) throw std::out_of_range("no secondary plan " + std::to_string(number));
  return it->second;
}

}  // namespace quorvane::data

#include "drums/drum_kit_cells.h"

namespace quorvane::data {
namespace {

using namespace drums;

// Levels by kind. The drum voices play kicks at 50 of 128, snares at 20,
// hi-hats at 80, accents at 7 to 12 and rides at -20: quiet voices get loud
// material.
constexpr double kKickDb = -16.5;
constexpr double kSnareDb = -10;
constexpr double kHatDb = -18;
constexpr double kSnareHatDb = -14;    // played as snare and as hi-hat
constexpr double kSnareAccentDb = -9;  // played as snare and as accent
constexpr double kHatAccentDb = -13;   // played as hi-hat and as accent
constexpr double kAccentDb = -7;
constexpr double kRideDb = -12;

// The kicks' notes (equal temperament, A4 = 440 Hz).
constexpr double kE1 = 41.2034;
constexpr double kG1 = 48.9994;
constexpr double kA1 = 55.0;
constexpr double kD2 = 73.4162;

CellRecipe kickCell(KickShape s) {
  return {[s] { return kick(s); }, kKickDb};
}
CellRecipe snareCell(SnareShape s, double db = kSnareDb) {
  return {[s] { return snare(s); }, db};
}
CellRecipe clapCell(ClapShape s, double db = kSnareDb) {
  return {[s] { return clap(s); }, db};
}
CellRecipe metalCell(MetalShape s, double db) {
  return {[s] { return metal(s); }, db};
}
CellRecipe shakerCell(ShakerShape s, double db) {
  return {[s] { return shaker(s); }, db};
}
CellRecipe skinCell(SkinShape s) {
  return {[s] { return skin(s); }, kAccentDb};
}
CellRecipe bellCell(BellShape s, double db = kAccentDb) {
  return {[s] { return bell(s); }, db};
}

std::map<int, CellRecipe> makeCells() {
  std::map<int, CellRecipe> c;
  // Kicks: start, end, sweep, decay, click, drive. Each ends on A1, G1, E1
  // or D2: notes that the scales of five of the eight keys hold (four for E),
  // so that the boom of a kick agrees with the chords in most sections.
  c[0] = kickCell({160, kA1, 0.035, 0.13, 0.3, 0.3});
  c[1] = kickCell({200, kA1, 0.02, 0.11, 0.5, 0.5});
  c[2] = kickCell({120, kE1, 0.05, 0.14, 0.1, 0.1});
  c[3] = kickCell({180, kD2, 0.015, 0.10, 0.6, 0.6});
  c[27] = kickCell({140, kG1, 0.04, 0.14, 0.2, 0.2});
  c[28] = kickCell({250, kA1, 0.012, 0.12, 0.7, 0.8});
  c[32] = kickCell({110, kG1, 0.05, 0.13, 0.05, 0.1});
  c[40] = kickCell({150, kE1, 0.04, 0.14, 0.25, 0.25});
  c[41] = kickCell({220, kD2, 0.01, 0.10, 0.9, 0.4});
  c[54] = kickCell({130, kA1, 0.03, 0.11, 0.15, 0.15});
  c[59] = kickCell({170, kA1, 0.025, 0.12, 0.4, 0.8});
  c[60] = kickCell({100, kG1, 0.06, 0.14, 0.1, 0.1});

  // Snares and claps: tone, tone decay, noise decay, noise band, tone mix,
  // drive, seed; claps: centre, bursts, spacing, tail, width, seed.
  c[5] = snareCell({185, 0.06, 0.14, 1200, 9000, 0.45, 0.3, 5});
  c[7] = clapCell({1200, 4, 0.011, 0.12, 0.3, 7});
  c[26] = snareCell({220, 0.04, 0.09, 1500, 10000, 0.4, 0.5, 26});
  c[33] = clapCell({1500, 3, 0.013, 0.18, 0.5, 33});
  c[34] = snareCell({160, 0.08, 0.20, 900, 8000, 0.55, 0.4, 34});
  c[36] = snareCell({200, 0.05, 0.12, 1000, 5000, 0.4, 2.0, 36});
  c[43] = clapCell({1000, 5, 0.008, 0.08, 0.3, 43});
  c[45] = snareCell({240, 0.05, 0.07, 2000, 11000, 0.6, 0.6, 45});
  c[55] = clapCell({1300, 4, 0.012, 0.25, 0.6, 55});
  c[56] = snareCell({170, 0.03, 0.18, 2500, 9000, 0.2, 0.2, 56});
  c[63] = snareCell({200, 0.07, 0.12, 3000, 12000, 0.5, 0.8, 63});

  // Snare and hi-hat both: tambourines and bright noise bursts.
  c[13] = shakerCell({6000, 0.08, 0.0, 0.8, 0.2, 13}, kSnareHatDb);
  c[24] = clapCell({3500, 3, 0.009, 0.15, 0.4, 24}, kSnareHatDb);
  c[31] = snareCell({250, 0.02, 0.12, 4000, 14000, 0.05, 0.2, 31}, kSnareHatDb);
  c[51] = shakerCell({5000, 0.10, 0.09, 0.6, -0.2, 51}, kSnareHatDb);

  // Snare and accent both: a rim shot and a finger snap.
  c[9] = bellCell({1700, 520, false, 0.04, 2600, 0.5, 0.0, 9}, kSnareAccentDb);
  c[19] = clapCell({2200, 1, 0.01, 0.03, 0.1, 19}, kSnareAccentDb);

  // Snare, hi-hat and accent: a bright tambourine.
  c[21] = shakerCell({6500, 0.12, 0.0, 1.0, 0.0, 21}, kSnareHatDb);

  // Open hi-hats: base, noise, low cut, decay, choke, bell, pan, seed.
  c[10] = metalCell({40, 0.2, 7000, 0.30, 0.0, 0.0, 0.0, 10}, kHatDb);
  c[15] = metalCell({40, 0.6, 8000, 0.25, 0.05, 0.0, 0.1, 15}, kHatDb);
  c[16] = metalCell({42, 0.3, 7500, 0.15, 0.0, 0.0, -0.1, 16}, kHatDb);
  c[25] = metalCell({48, 0.3, 9000, 0.22, 0.0, 0.0, 0.15, 25}, kHatDb);
  c[35] = metalCell({34, 0.3, 5500, 0.35, 0.0, 0.0, -0.15, 35}, kHatDb);
  c[39] = metalCell({40, 0.8, 7000, 0.28, 0.0, 0.0, 0.0, 39}, kHatDb);
  c[49] = metalCell({44, 0.4, 7000, 0.20, 0.03, 0.0, 0.05, 49}, kHatDb);

  // Hi-hat and accent both: shakers, cabasa, closed hats.
  c[8] = shakerCell({5000, 0.06, 0.0, 0.0, -0.3, 8}, kHatAccentDb);
  c[11] = shakerCell({6000, 0.04, 0.0, 0.0, 0.3, 11}, kHatAccentDb);
  c[18] = metalCell({40, 0.3, 7000, 0.05, 0.0, 0.0, 0.0, 18}, kHatAccentDb);
  c[23] = shakerCell({5500, 0.045, 0.11, 0.0, -0.2, 23}, kHatAccentDb);
  c[44] = shakerCell({4000, 0.05, 0.0, 0.0, 0.25, 44}, kHatAccentDb);
  c[46] = metalCell({44, 0.5, 7500, 0.04, 0.0, 0.0, 0.2, 46}, kHatAccentDb);
  c[50] = shakerCell({5500, 0.06, 0.0, 0.5, -0.25, 50}, kHatAccentDb);
  c[58] = metalCell({38, 0.3, 6500, 0.08, 0.02, 0.0, -0.1, 58}, kHatAccentDb);

  // Percussion: skins (pitch, bend, decay, overtone, slap, pan, seed).
  c[4] = skinCell({330, 0.15, 0.16, 0.3, 0.3, -0.4, 4});
  c[6] = skinCell({220, 0.15, 0.22, 0.3, 0.2, 0.4, 6});
  c[12] = skinCell({520, 0.10, 0.08, 0.2, 0.3, -0.3, 12});
  c[14] = skinCell({390, 0.10, 0.10, 0.2, 0.3, 0.3, 14});
  c[29] = skinCell({110, 0.50, 0.30, 0.2, 0.1, -0.2, 29});
  c[30] = skinCell({150, 0.40, 0.25, 0.2, 0.1, 0.0, 30});
  c[37] = skinCell({210, 0.35, 0.20, 0.2, 0.1, 0.2, 37});
  c[38] = skinCell({620, 0.05, 0.20, 0.6, 0.4, 0.35, 38});
  // Bells and wood: two tones, square or sine, decay, band, click, pan.
  c[17] = bellCell({587, 845, true, 0.12, 2600, 0.1, 0.25, 17});
  c[20] = bellCell({2500, 3900, false, 0.03, 2600, 0.3, -0.25, 20});
  c[22] = bellCell({1800, 2950, false, 0.05, 2600, 0.4, 0.3, 22});
  c[42] = bellCell({930, 1390, false, 0.25, 2600, 0.1, -0.3, 42});
  c[66] = bellCell({1700, 2600, false, 0.02, 2600, 0.8, 0.1, 66});
  // Effects.
  c[47] = {[] { return zap(2400, 90, 0.15, 0.0); }, kAccentDb};
  c[53] = {[] { return vowel(800, 1150, 2900, 0.15, -0.2, 53); }, kAccentDb};
  c[57] = {[] { return guiro(14, 0.18, 0.3, 57); }, kAccentDb};
  c[61] = {[] { return zap(1500, 1400, 0.07, 0.2); }, kAccentDb};
  c[64] = {[] { return vowel(300, 2300, 3000, 0.12, 0.2, 64); }, kAccentDb};

  // Rides: the wash and its bell.
  c[71] = metalCell({52, 0.35, 4000, 0.50, 0.0, 0.15, 0.2, 71}, kRideDb);
  c[75] = metalCell({46, 0.35, 3000, 0.45, 0.0, 0.1, -0.2, 75}, kRideDb);
  c[77] = metalCell({58, 0.25, 4000, 0.40, 0.0, 0.12, 0.1, 77}, kRideDb);
  return c;
}

}  // namespace

const std::map<int, CellRecipe>& kitCells() {
  static const std::map<int, CellRecipe> cells = makeCells();
  return cells;
}

}  // namespace quorvane::data

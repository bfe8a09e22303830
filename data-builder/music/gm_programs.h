/*
 * Names the instrument numbers that a part can carry as its program, which renderPart hands
 * unchanged to FluidSynth.
 */
#pragma once

// General MIDI programs (0-based) that the material is played on.
namespace quorvane::data::gm {

// Counting from 0 matches FluidSynth's program change call. Printed General MIDI lists usually
// count from 1, so this piano is number 1 there and the flute, 73 here, is 74.
inline constexpr int kGrandPiano = 0;
inline constexpr int kBrightPiano = 1;
inline constexpr int kRhodes = 4;
inline constexpr int kElectricPiano2 = 5;
inline constexpr int kCelesta = 8;
inline constexpr int kMusicBox = 10;
inline constexpr int kVibraphone = 11;
inline constexpr int kMarimba = 12;
inline constexpr int kDrawbarOrgan = 16;
inline constexpr int kPercussiveOrgan = 17;
inline constexpr int kRockOrgan = 18;
inline constexpr int kFingeredBass = 33;
inline constexpr int kSynthBass1 = 38;
inline constexpr int kSynthBass2 = 39;
inline constexpr int kPizzicato = 45;
// The four string sounds are separate programs, 48 and 49 for ensembles and 50 and 51 for
// synthesised ones, so swapping names changes the timbre.
inline constexpr int kStrings = 48;
inline constexpr int kSlowStrings = 49;
inline constexpr int kSynthStrings1 = 50;
inline constexpr int kSynthStrings2 = 51;
inline constexpr int kChoirAahs = 52;
inline constexpr int kVoiceOohs = 53;
inline constexpr int kSynthVoice = 54;
inline constexpr int kOrchestraHit = 55;
inline constexpr int kBrassSection = 61;
inline constexpr int kSynthBrass1 = 62;
inline constexpr int kSynthBrass2 = 63;
inline constexpr int kAltoSax = 65;
inline constexpr int kFlute = 73;
inline constexpr int kPanFlute = 75;
inline constexpr int kSquareLead = 80;
inline constexpr int kSawLead = 81;
inline constexpr int kWarmPad = 89;
inline constexpr int kPolySynth = 90;
inline constexpr int kChoirPad = 91;
inline constexpr int kHaloPad = 94;

}  // namespace quorvane::data::gm

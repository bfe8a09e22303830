/*
 * Spells the rhythms that plans hand to the part writers, where strikes() reads one character per
 * sixteenth. A pattern starts over wherever its string ends, so lengths of 16 or 32 keep it on the
 * bar line, while 15 would drift against the chords. A strike lasts through the '-' marks that
 * follow it.
 */
#pragma once
#include "music/score_writing.h"

// Rhythms of the material, one bar (or two) in sixteenths; see Rhythm.
namespace quorvane::data::rhythms {

inline const Rhythm kHeldBar = "x---------------";
inline const Rhythm kHeldTwoBars = "x-------------------------------";
inline const Rhythm kHalfNotes = "x-------x-------";
inline const Rhythm kEighths = "x-x-x-x-x-x-x-x-";
inline const Rhythm kSixteenths = "xxxxxxxxxxxxxxxx";
inline const Rhythm kGallop = "x.xxx.xxx.xxx.xx";
inline const Rhythm kOffBeats = "..x-..x-..x-..x-";
inline const Rhythm kOffBeatsHeld = "..x---x---x--x--";
inline const Rhythm kPianoHouse = "x--x--x---x-x---";
// Strikes where kPianoHouse does, at 0, 3, 6, 10 and 12, but each lasts a single sixteenth.
inline const Rhythm kPianoStabs = "x..x..x...x.x...";
inline const Rhythm kDottedPairs = "x--x--x-x--x--x-";
inline const Rhythm kOrganStabs = "x-.x-.x-.x-.x-x-";
inline const Rhythm kGospel = "x-.x-.x-x-.x-.x-";
inline const Rhythm kThreeThreeTwo = "x-----x---x-----";
inline const Rhythm kLongShort = "x---x--x---x-x--";
inline const Rhythm kOrchestraHits = "x..x..x.....x...";
inline const Rhythm kBrassPush = "x.x...x.x.x...x.";
inline const Rhythm kOrganChords = "x-----x-x-----x-";
inline const Rhythm kRestOnOne = "x---..x-x---..x-";
inline const Rhythm kDottedHalfTwoBars = "x-------x-----x-x-------x-------";
inline const Rhythm kSwingPairs = "x-.xx-.xx-.xx-.x";

// Only bassPart raises an 'o' by an octave; chords and arpeggios would play it like an 'x'.
inline const Rhythm kBassOctaves = "x-o-x-o-x-o-x-o-";
inline const Rhythm kBassRolling = "x-ox-ox-x-ox-ox-";
inline const Rhythm kBassBounce = "x.ox.ox.x.ox.ox.";

// Tunes: a two-bar motif each.
inline const Rhythm kTuneHook = "x-.x-.x-x---x-x-x-.x-.x---x-x---";
inline const Rhythm kTuneLong = "x-------x---x---x-----x-x-------";
inline const Rhythm kTuneCalls = "x-x.x-.x-.x-x...x-.x-.x-x-------";
// Five strikes: the varied repeat keeps the motif's first two notes and draws the last three anew.
inline const Rhythm kTuneSlow = "x-------x-------x---x---x-------";
inline const Rhythm kTuneFloat = "x-------x---x---x-----------x---";

}  // namespace quorvane::data::rhythms

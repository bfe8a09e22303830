#pragma once
#include <vector>

namespace quorvane::data {

// A key of the song: every note of it comes from the minor pentatonic scale
// on `paletteRoot`, so that layers cut from anywhere in a section's material
// never clash (no semitones, no tritones). A major key uses the same five
// notes with its tonic on the scale's second note (C minor's notes are
// E-flat major's).
struct Key {
  int paletteRoot = 0;  // pitch class, 0 = C
  bool major = false;
};

// The eight keys of the song, by key number 1 to 8.
Key songKeyNumber(int number);

// Pitch classes of the key's five notes.
std::vector<int> palettePitchClasses(const Key& key);

// Semitones above the palette root of scale degree `degree` (0 to 4 within
// the first octave; others continue up or down by octaves).
int degreeSemitones(int degree);

// A chord: scale degrees above its root degree, all in the palette.
struct Chord {
  int root = 0;
  std::vector<int> degrees;
};

// The chords every progression is made of, named from the minor tonic.
namespace chords {
extern const Chord kMinorSeventh;   // i7: 1 b3 5 b7
extern const Chord kMinorEleventh;  // i11: 1 b3 4 5 b7
extern const Chord kRelativeSixth;  // III6: the relative major with its sixth
extern const Chord kFourthSus;      // IV7sus4
extern const Chord kFifthQuartal;   // v in fourths
extern const Chord kSeventhSus;     // bVII6sus2
}  // namespace chords

// MIDI notes of `chord` in close position inside [low, low + 12).
std::vector<int> closeVoicing(const Key& key, const Chord& chord, int low);

// MIDI note of the chord's root inside [low, low + 12).
int rootNote(const Key& key, const Chord& chord, int low);

// MIDI note of scale degree `degree` counted from the lowest palette note at
// or above `low`.
int scaleNote(const Key& key, int degree, int low);

}  // namespace quorvane::data

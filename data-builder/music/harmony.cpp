#include "music/harmony.h"

#include <algorithm>
#include <array>

namespace quorvane::data {
namespace {

constexpr std::array<int, 5> kMinorPentatonic = {0, 3, 5, 7, 10};
constexpr int kOctave = 12;

int floorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int pitchClass(int semitones) {
  return ((semitones % kOctave) + kOctave) % kOctave;
}

// Lowest note at or above `low` with pitch class `pc`.
int noteAtOrAbove(int pc, int low) {
  return low + pitchClass(pc - low);
}

// Keys 1 to 8: A minor (home), D minor, E minor, G minor, A major, B minor,
// E-flat major, F minor. Neighbouring sections mostly move by a fourth or
// fifth, or to a relative key.
constexpr std::array<Key, 9> kKeys = {{{0, false},
                                       {9, false},
                                       {2, false},
                                       {4, false},
                                       {7, false},
                                       {6, true},
                                       {11, false},
                                       {0, true},
                                       {5, false}}};

}  // namespace

Key songKeyNumber(int number) {
  return kKeys.at(static_cast<size_t>(number));
}

std::vector<int> palettePitchClasses(const Key& key) {
  std::vector<int> pcs;
  for (int s : kMinorPentatonic) pcs.push_back(pitchClass(key.paletteRoot + s));
  return pcs;
}

int degreeSemitones(int degree) {
  const int octave = floorDiv(degree, 5);
  return octave * kOctave + kMinorPentatonic[static_cast<size_t>(degree - octave * 5)];
}

namespace chords {
const Chord kMinorSeventh = {0, {0, 1, 3, 4}};
const Chord kMinorEleventh = {0, {0, 1, 2, 3, 4}};
const Chord kRelativeSixth = {1, {1, 3, 4, 5}};
const Chord kFourthSus = {2, {2, 4, 5, 6}};
const Chord kFifthQuartal = {3, {3, 5, 7, 9}};
const Chord kSeventhSus = {4, {4, 5, 6, 7}};
}  // namespace chords

std::vector<int> closeVoicing(const Key& key, const Chord& chord, int low) {
  std::vector<int> notes;
  for (int d : chord.degrees) {
    const int note = noteAtOrAbove(key.paletteRoot + degreeSemitones(d), low);
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

int rootNote(const Key& key, const Chord& chord, int low) {
  return noteAtOrAbove(key.paletteRoot + degreeSemitones(chord.root), low);
}

int scaleNote(const Key& key, int degree, int low) {
  const int base = noteAtOrAbove(key.paletteRoot, low);
  // Degrees count from the first palette note at or above `low`.
  int first = 0;
  while (base + degreeSemitones(first - 1) >= low) --first;
  return base + degreeSemitones(first + degree);
}

}  // namespace quorvane::data

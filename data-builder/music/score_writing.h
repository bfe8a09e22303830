#pragma once
#include <string>
#include <vector>

#include "music/harmony.h"
#include "music/score.h"

namespace quorvane::data {

// How an instrument line is played: its General MIDI program and mix.
struct Voice {
  int program = 0;
  int velocity = 100;
  int pan = 64;
  float gain = 1.0f;
};

struct Progression {
  std::vector<Chord> chords;
  int barsPerChord = 1;

  const Chord& atBar(int bar) const {
    return chords[static_cast<size_t>(bar / barsPerChord) % chords.size()];
  }
};

// Rhythms are written in sixteenths, repeating every string length:
// 'x' strikes, '>' strikes with an accent, 'o' strikes an octave higher,
// '-' holds the note struck before, '.' is silence.
using Rhythm = std::string;

// Chords of `progression` in close position above `low`, on `rhythm`.
Part chordPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
               int low, const Voice& voice);

// The chord roots above `low`, on `rhythm`.
Part bassPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
              int low, const Voice& voice);

// The chord tones one at a time, rising and falling, on `rhythm`.
Part arpeggioPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
                  int low, const Voice& voice);

// A tune in the key drawn from the digits of pi from `digitOffset` on: a
// two-bar motif, its variation, the motif again and an answer that comes home
// to the tonic. Notes stay within an octave and a half above `low`.
Part melodyPart(const Key& key, int bars, const Rhythm& rhythm, int low, int digitOffset,
                const Voice& voice);

}  // namespace quorvane::data

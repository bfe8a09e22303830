#include "music/score_writing.h"

#include <algorithm>
#include <cstdlib>

#include "common/machin_pi_digits.h"

namespace quorvane::data {
namespace {

constexpr int kSixteenthsPerBar = 16;
constexpr int kAccent = 14;
constexpr double kLegato = 0.92;   // notes end a little before the next strike
constexpr int kMelodyDegrees = 9;  // two octaves of the pentatonic scale, less a note
constexpr int kMelodyCentre = 5;   // an octave above the line's lowest note
constexpr int kMelodyLeash = 3;    // further from the centre the tune turns back

// The digits of pi that give the performance its small irregularities.
const std::vector<int>& performanceDigits() {
  static const std::vector<int> digits = machinPiDigits(8192);
  return digits;
}

int digitAt(int index) {
  const std::vector<int>& d = performanceDigits();
  return d[static_cast<size_t>(index) % d.size()];
}

// Velocity varies by up to 6 either way, following pi.
int humanVelocity(int velocity, int index, bool accent) {
  const int v = velocity + (digitAt(index) - 7) * 6 / 8 + (accent ? kAccent : 0);
  return std::clamp(v, 1, 127);
}

struct Strike {
  int sixteenth;  // from the start of the part
  int length;     // in sixteenths
  char mark;      // 'x', '>' or 'o'
};

// Every strike of `rhythm` over `bars` bars, with how long it is held.
std::vector<Strike> strikes(const Rhythm& rhythm, int bars) {
  std::vector<Strike> list;
  const int total = bars * kSixteenthsPerBar;
  const int period = static_cast<int>(rhythm.size());
  for (int t = 0; t < total; ++t) {
    const char c = rhythm[static_cast<size_t>(t % period)];
    if (c == 'x' || c == '>' || c == 'o') {
      int length = 1;
      while (t + length < total && rhythm[static_cast<size_t>((t + length) % period)] == '-') {
        ++length;
      }
      list.push_back({t, length, c});
    }
  }
  return list;
}

Note makeNote(const Strike& s, int key, int velocity) {
  const int64_t start = sixteenthFrame(s.sixteenth);
  const int64_t end = sixteenthFrame(s.sixteenth + s.length);
  return {start, static_cast<int64_t>(static_cast<double>(end - start) * kLegato), key, velocity};
}

Part emptyPart(const Voice& voice) {
  return {voice.program, voice.pan, voice.gain, {}};
}

int tonicDegree(const Key& key) {
  return key.major ? 1 : 0;
}

}  // namespace

Part chordPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
               int low, const Voice& voice) {
  Part part = emptyPart(voice);
  int index = low;
  for (const Strike& s : strikes(rhythm, bars)) {
    const Chord& chord = progression.atBar(s.sixteenth / kSixteenthsPerBar);
    for (int note : closeVoicing(key, chord, low)) {
      part.notes.push_back(
          makeNote(s, note, humanVelocity(voice.velocity, index++, s.mark == '>')));
    }
  }
  return part;
}

Part bassPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
              int low, const Voice& voice) {
  Part part = emptyPart(voice);
  int index = low * 7;
  for (const Strike& s : strikes(rhythm, bars)) {
    const Chord& chord = progression.atBar(s.sixteenth / kSixteenthsPerBar);
    const int note = rootNote(key, chord, low) + (s.mark == 'o' ? 12 : 0);
    part.notes.push_back(makeNote(s, note, humanVelocity(voice.velocity, index++, s.mark == '>')));
  }
  return part;
}

Part arpeggioPart(const Key& key, const Progression& progression, int bars, const Rhythm& rhythm,
                  int low, const Voice& voice) {
  Part part = emptyPart(voice);
  int index = low * 3;
  int position = 0;
  const Chord* current = nullptr;
  for (const Strike& s : strikes(rhythm, bars)) {
    const Chord& chord = progression.atBar(s.sixteenth / kSixteenthsPerBar);
    if (&chord != current) {
      current = &chord;
      position = 0;
    }
    std::vector<int> tones = closeVoicing(key, chord, low);
    tones.push_back(tones.front() + 12);
    // Up and down without repeating the turning notes: 0 1 2 3 4 3 2 1 ...
    const int span = static_cast<int>(tones.size()) - 1;
    const int phase = position % (2 * span);
    const int at = phase <= span ? phase : 2 * span - phase;
    ++position;
    part.notes.push_back(makeNote(s, tones[static_cast<size_t>(at)],
                                  humanVelocity(voice.velocity, index++, s.mark == '>')));
  }
  return part;
}

Part melodyPart(const Key& key, int bars, const Rhythm& rhythm, int low, int digitOffset,
                const Voice& voice) {
  Part part = emptyPart(voice);
  constexpr int kMotifBars = 2;
  constexpr int kStepByDigit[16] = {-2, -1, -1, -1, 0, 1, 1, 1, 2, -1, 1, 0, -3, 3, -1, 1};
  const std::vector<Strike> all = strikes(rhythm, bars);
  int digit = digitOffset;
  // Degrees of the motif's strikes, drawn once and reused.
  std::vector<int> motif;
  int degree = kMelodyCentre;
  auto draw = [&] {
    int step = kStepByDigit[digitAt(digit++)];
    if (std::abs(degree - kMelodyCentre) >= kMelodyLeash && (degree - kMelodyCentre) * step > 0) {
      step = -step;
    }
    degree = std::clamp(degree + step, 0, kMelodyDegrees);
    return degree;
  };
  for (const Strike& s : all) {
    if (s.sixteenth < kMotifBars * kSixteenthsPerBar) motif.push_back(draw());
  }
  size_t inMotif = 0;
  int previousBlock = -1;
  for (size_t i = 0; i < all.size(); ++i) {
    const Strike& s = all[i];
    const int block = s.sixteenth / (kMotifBars * kSixteenthsPerBar);  // 0 A, 1 A', 2 A, 3 B
    if (block != previousBlock) {
      inMotif = 0;
      previousBlock = block;
    }
    const bool last =
        i + 1 == all.size() || all[i + 1].sixteenth / (kMotifBars * kSixteenthsPerBar) != block;
    int d;
    switch (block % 4) {
      case 1:  // the motif with a new ending
        d = inMotif + 3 < motif.size() ? motif[inMotif] : draw();
        break;
      case 3:  // the answer, home at the end
        d = last ? tonicDegree(key) + kMelodyCentre : draw();
        break;
      default:
        d = inMotif < motif.size() ? motif[inMotif] : draw();
    }
    ++inMotif;
    part.notes.push_back(makeNote(s, scaleNote(key, d, low),
                                  humanVelocity(voice.velocity, digit + 31, s.mark == '>')));
  }
  return part;
}

}  // namespace quorvane::data

#pragma once
#include <cstdint>
#include <vector>

#include "score/audio_format.h"

namespace quorvane::data {

// One note, timed in frames from the start of its part.
struct Note {
  int64_t start = 0;
  int64_t length = 0;
  int key = 60;  // MIDI note number
  int velocity = 100;
};

// One instrument line, rendered on its own so that an arrangement can bring
// it in and take it out.
struct Part {
  int program = 0;  // General MIDI program, 0-based
  int pan = 64;     // 0 left, 64 centre, 127 right
  float gain = 1.0f;
  std::vector<Note> notes;
};

// Frames of a sixteenth note at 120 BPM: 5512.5, so the grid alternates.
inline int64_t sixteenthFrame(int64_t sixteenth) {
  return sixteenth * kStepBytes / kBytesPerFrame;
}

}  // namespace quorvane::data

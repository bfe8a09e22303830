#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/leveller.h"
#include "audio/reverb.h"
#include "audio/true_peak_limiter.h"

namespace quorvane {

// The clean mode's share of the play state: the mixdown also sums every
// layer and the reverb without clipping into `wideLoop` (one int32_t per
// sample of the play buffer, same halves), and the device reads it through
// the limiter instead of reading the 16-bit mix. Everything is allocated
// here, on the main thread: the first edition mixes and plays on the sound
// thread, which then neither allocates nor locks.
struct CleanMix {
  // An hour of the current edition at -16 to -18 LUFS; fixed, so the level
  // never depends on where a run began.
  static constexpr double kBroadcastGain = 1.4125;  // +3.0 dB
  // -1 dBTP with room for the measuring meters' own interpolation.
  static constexpr double kCeiling = 0.8414;  // -1.5 dBTP

  explicit CleanMix(uint32_t playBufferBytes);

  // The clean mode's repairs of the sum, each off only to compare the mix
  // alone with the exact one: every edge is ramped (see edge_fade.h: the
  // sequencer's hits, echoes and fills, the break variations' seams and the
  // reverb's ends), and the reverb reads its decay term signed (DecayTerm).
  bool fadeHits = true;
  bool signedDecay = true;
  // The leveller brings loud stretches down before the limiter.
  bool levelled = true;
  std::vector<int32_t> wideLoop;
  WideReverbScratch reverb;
  Leveller leveller{kBroadcastGain};
  std::array<LevelCurve, 2> levelCurves{};  // of the measure in each half of the buffer
  TruePeakLimiter limiter{kBroadcastGain, kCeiling};
  // For measuring: when sized before the song starts, the limiter's gain
  // reduction of each frame handed out (see TruePeakLimiter::process), until full.
  std::vector<uint8_t> reductionLog;
  // Sized with it: the leveller's gain reduction of each frame as it enters
  // the limiter, in the same unit.
  std::vector<uint8_t> levelLog;
  size_t logged = 0;
};

}  // namespace quorvane

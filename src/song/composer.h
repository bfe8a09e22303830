#pragma once
#include <cstdint>
#include <vector>

#include "score/song_random.h"
#include "sequencer/sequencer_context.h"
#include "song/edition_rules.h"
#include "song/host.h"
#include "song/mixer.h"
#include "song/section_material.h"

namespace quorvane {

// Draws made at every section start for the two secondary layers; entry [0]
// serves the first eight measures of each half section, entry [1] the second.
struct SectionDraws {
  int maskDraw[2]{};
  int spareDraw[2]{};
  int offsetHighDraw[2]{};
  int offsetLowDraw[2]{};
  int lengthDraw[2]{};
  int advanceDraw[2]{};
};

// What the composer keeps from one measure to the next.
struct ArrangerState {
  int actualSample = 0;
  int actualSecSample = 0;
  int sectionPhase = 0;
  SectionDraws sectionDraws{};
  int randTemp = 0;
};

// The hit length of the secondary layers for a length draw: twice the draw,
// over the edition's divisor.
inline uint32_t secondaryStepLen(const EditionRules& rules, int lengthDraw) {
  return static_cast<uint32_t>(lengthDraw) * 2 / rules.secondaryLengthDivisor;
}

// Draws until a value is not above the number of draws that came before it;
// returns how many draws that took (183 from the generator's initial state).
// The first edition's start begins with it.
// Main thread.
uint32_t warmUpGenerator(SongRandom& rng);

// The composer: the song's random generator and the arranger's state, of
// which it is the only writer (the seed comes in through rng()). Every draw
// of the song happens here, in a fixed order; the draw counts per offset are
// part of the song. The song driver calls it at its places in a measure's
// work, and it builds the layers into the mixer's slots through the step
// sequencer and the drum voices.
// Main thread.
class Composer {
 public:
  Composer(Host& host, const EditionRules& rules) : host_(host), rules_(rules) {}
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  // The generator, for its seed and its count of draws.
  // Main thread.
  SongRandom& rng() { return rng_; }
  const SongRandom& rng() const { return rng_; }
  // The state between measures, for the status and for tests that set up a
  // measure; while the song runs only the composer writes it.
  // Main thread.
  const ArrangerState& arranger() const { return arranger_; }
  ArrangerState& arranger() { return arranger_; }

  // Draws intRand1 and intRand2, the mixdown's two values, and hands them
  // to the mixer.
  // Main thread.
  void drawMixValues(Mixer& mixer);

  // Takes up the samples of `section` and its phase.
  // Main thread.
  void beginSection(uint32_t section, SectionSamples samples);

  // What the step sequencer and the drum voices read while they build
  // measure m; with tracedSlots given, the slots rebuilt go into it.
  // Main thread.
  SequencerContext sequencerContext(uint32_t m, const SectionMaterial& material, Mixer& mixer,
                                    std::vector<int>* tracedSlots = nullptr);

  // Builds the layers of measure m: the mid-section drums, at a section
  // start the release of the primary layers and the section draws, the
  // layers of its place in the group of eight and the primary layer. Where
  // the editions differ it follows the rules.
  // Main thread.
  void compose(uint32_t m, SectionMaterial& material, Mixer& mixer, std::vector<int>* tracedSlots);

 private:
  Host& host_;
  const EditionRules& rules_;
  SongRandom rng_;
  ArrangerState arranger_;
};

}  // namespace quorvane

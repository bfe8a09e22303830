#pragma once
#include <cstdint>
#include <vector>

#include "audio/edge_log.h"
#include "audio/loop_slot.h"
#include "platform/audio_lock.h"
#include "score/song_random.h"

namespace quorvane {

// Exactly what the step sequencer and the drum voices read and write.
struct SequencerContext {
  SongRandom& rng;     // every draw of a layer
  LoopSlots& slots;    // where finished measures and pattern rows go
  AudioLocking& lock;  // held while a slot's measure is swapped
  // The edition's rules for material: offsets fold into sampleLen /
  // materialDivisor, and shorter material than minimumMaterialBytes leaves a
  // layer silent.
  uint32_t materialDivisor;
  uint32_t minimumMaterialBytes;
  std::vector<int>* tracedSlots;  // slots rebuilt, while a trace is being taken
  // The drum voices' own: the kit, the draw they keep, and the measure being
  // composed, whose section sets the accent level. The measure is a copy: the
  // audio thread may move the song on while the measure is composed.
  const uint8_t* drumSample;
  uint32_t drumSampleLen;
  int& randTemp;
  uint32_t measure;
  // The clean mode: every hit and every fill's seam is ramped (see hit_fade.h).
  bool fadeHits = false;
  // A song that mixes both sounds: each measure is rendered twice, as it is
  // (the slot's buffer) and ramped (its rampedBuffer), from the same draws.
  bool alsoRamped = false;
  // While edges are logged: every measure rendered describes its edges there.
  EdgeLog* edges = nullptr;
};

}  // namespace quorvane

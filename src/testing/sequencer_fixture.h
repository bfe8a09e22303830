#pragma once
// Test support: exactly what the step sequencer and the drum voices read and
// write, on the offline host, with material made by code.
#include <cstdint>
#include <vector>

#include "audio/loop_slot.h"
#include "editions/edition.h"
#include "offline/offline_host.h"
#include "score/song_random.h"
#include "sequencer/sequencer_context.h"
#include "testing/material_fixture.h"

namespace quorvane {

struct SequencerRig {
  explicit SequencerRig(const EditionRules& rules = currentEdition()) : rules(rules) {}

  // The context for building `measure` from the rig as it stands.
  SequencerContext context(uint32_t measure = 0) {
    return {.rng = rng,
            .slots = slots,
            .lock = host,
            .materialDivisor = rules.materialDivisor,
            .minimumMaterialBytes = rules.minimumMaterialBytes,
            .tracedSlots = tracedSlots,
            .drumSample = drumSample,
            .drumSampleLen = drumSampleLen,
            .randTemp = randTemp,
            .measure = measure,
            .fadeHits = fadeHits,
            .alsoRamped = alsoRamped};
  }

  const EditionRules& rules;
  OfflineHost host;
  SongRandom rng;
  LoopSlots slots;
  std::vector<int>* tracedSlots = nullptr;
  const uint8_t* drumSample = nullptr;
  uint32_t drumSampleLen = 0;
  int randTemp = 0;
  bool fadeHits = false;    // the clean mode's ramped hits and fills
  bool alsoRamped = false;  // a ramped twin of each measure beside it
};

}  // namespace quorvane

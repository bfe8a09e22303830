#pragma once
// Test support: an engine on the offline host, with material made by code.
#include <cstdint>
#include <string>
#include <vector>

#include "editions/edition.h"
#include "offline/offline_host.h"
#include "song/engine.h"
#include "testing/material_fixture.h"

namespace quorvane {

// Keeps no position: the sound engine tests never save one.
class NoPositionStore : public PositionStore {
 public:
  int32_t readEven() override { return kUnset; }
  int32_t readOdd() override { return kUnset; }
  bool save(uint32_t) override { return true; }
};

struct EngineFixture {
  explicit EngineFixture(const Edition& edition = currentEdition(), std::string dataDir = "")
      : engine(host, edition, positions, std::move(dataDir)) {}

  // What the sequencer reads, from the engine as it stands.
  SequencerContext context(uint32_t measure = 0) { return engine.sequencerContext(measure); }

  OfflineHost host;
  NoPositionStore positions;
  Engine engine;
};

}  // namespace quorvane

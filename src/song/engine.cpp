#include "song/engine.h"

namespace quorvane {

Engine::Engine(Host& host, const SongRules& rules, PositionStore& positions,
               std::string dataDirectory)
    : host(host),
      rules(rules),
      positions(positions),
      dataDirectory(std::move(dataDirectory)),
      play(rules.playBufferBytes),
      sampleFiles{samples, this->dataDirectory, host, rules.secondaryColumns},
      pause(host) {}

SequencerContext Engine::sequencerContext(uint32_t measure) {
  return {.rng = rng,
          .slots = slots,
          .lock = host,
          .materialDivisor = rules.materialDivisor,
          .minimumMaterialBytes = rules.minimumMaterialBytes,
          .tracedSlots = trace != nullptr ? &trace->slots : nullptr,
          .drumSample = samples.drumSample,
          .drumSampleLen = samples.drumSampleLen,
          .randTemp = arranger.randTemp,
          .measure = measure,
          .fadeHits = play.clean != nullptr && play.clean->fadeHits,
          .edges = play.edges.get()};
}

SongStatus Engine::status(uint32_t measure) const {
  return {.measure = measure,
          .arranger = arranger,
          .stored = storedPosition,
          .shown = shownSeed,
          .secondaryFile = samples.currentFile2,
          .digitsReady = digits.calcComplete.load(std::memory_order_acquire),
          .dropOuts = play.dropOut.load(std::memory_order_relaxed)};
}

}  // namespace quorvane

/*
 * Puts the engine's parts together and gathers what the sequencer needs for one measure.
 */
#include "song/engine.h"

namespace quorvane {

// host, rules and positions are kept as references, so they must outlive the engine. sampleFiles
// is given the member dataDirectory because the parameter of that name has already been moved
// from.
Engine::Engine(Host& host, const SongRules& rules, PositionStore& positions,
               std::string dataDirectory)
    : host(host),
      rules(rules),
      positions(positions),
      dataDirectory(std::move(dataDirectory)),
      play(rules.playBufferBytes),
      sampleFiles{samples, this->dataDirectory, host, rules.secondaryColumns},
      pause(host) {}

// tracedSlots is null unless a trace is being taken; otherwise it points into that trace, which
// must outlive the context.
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
          .measure = measure};
}

}  // namespace quorvane

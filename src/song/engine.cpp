/*
 * Wires the song's parts into one engine, lets the edition's rules choose how the device is fed,
 * picks the start measure from the stored positions and gathers the parts' state for the status
 * display.
 */
#include "song/engine.h"

#include <algorithm>

namespace quorvane {

// Members are built in the order the class declares them: play_ before the mixer and transport
// that share it, and mixer_ before transport_, which may receive a pointer to its loop mix.
Engine::Engine(Host& host, const EditionRules& rules, PositionStore& positions,
               std::string dataDirectory, std::shared_ptr<SampleShelf> shelf)
    : host_(host),
      rules_(rules),
      positions_(positions),
      play_(rules.playBufferBytes),
      mixer_(host, play_),
      transport_(host, play_,
                 rules.mixdown == MixThread::kCallback ? DeviceSource::kWholeBuffer
                                                       : DeviceSource::kPreparedHalf,
                 rules.mixdown == MixThread::kCallback ? &mixer_.loopMix() : nullptr),
      seeds_(host),
      material_(host, std::move(dataDirectory), rules.secondaryColumns, std::move(shelf)),
      composer_(host, rules) {}

void Engine::readStartPosition() {
  const int32_t even = positions_.readEven();
  const int32_t odd = positions_.readOdd();
  stored_.storedEven = even;
  stored_.storedOdd = odd;
  // Stored values 120 and 121 start the song at 121.
  transport_.startAt(static_cast<uint32_t>(std::max(even, odd)));
}

SongStatus Engine::status(uint32_t measure) const {
  return {.measure = measure,
          .arranger = composer_.arranger(),
          .stored = stored_,
          .shown = seeds_.shown(),
          .secondaryFile = material_.secondaryFile(),
          .digitsReady = seeds_.ready(),
          .dropOuts = transport_.dropOuts()};
}

}  // namespace quorvane

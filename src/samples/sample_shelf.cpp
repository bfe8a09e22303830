#include "samples/sample_shelf.h"

#include <SDL.h>

namespace quorvane {

SampleBytes::~SampleBytes() {
  SDL_FreeWAV(data);
}

HeldSample SampleShelf::take(const std::string& path, const Loader& load) {
  std::shared_ptr<Place> place;
  {
    const std::lock_guard<std::mutex> lock(places_);
    std::shared_ptr<Place>& at = byPath_[path];
    if (!at) at = std::make_shared<Place>();
    place = at;
  }
  // One reader per file: a second song asking meanwhile waits for its bytes
  // instead of holding a copy of its own.
  const std::lock_guard<std::mutex> lock(place->loading);
  if (HeldSample held = place->bytes.lock()) return held;
  HeldSample loaded = load();
  place->bytes = loaded;
  return loaded;
}

}  // namespace quorvane

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quorvane {

// A sample file's bytes as SDL's WAV loader gave them: never written once
// loaded, freed with SDL_FreeWAV when the last holder lets go.
struct SampleBytes {
  uint8_t* data = nullptr;
  uint32_t len = 0;

  SampleBytes(uint8_t* bytes, uint32_t length) : data(bytes), len(length) {}
  SampleBytes(const SampleBytes&) = delete;
  SampleBytes& operator=(const SampleBytes&) = delete;
  ~SampleBytes();
};
using HeldSample = std::shared_ptr<const SampleBytes>;

// The files loaded from a data directory, one copy each for every song that
// reads them at once: songs played side by side (a render in pieces) hold
// the same drum kit and, where their sections meet, the same samples. A
// file is kept only while some song holds it, so one song alone keeps what
// it would keep loading the files itself.
// Any thread: each file is loaded by one thread while the others asking for
// it wait; different files load side by side.
class SampleShelf {
 public:
  // Loads what `load` returns for `path`, or what an earlier call still
  // held somewhere returned. A failed load (null) is not kept: the next
  // caller tries the file again and learns why on its own thread.
  using Loader = std::function<HeldSample()>;
  HeldSample take(const std::string& path, const Loader& load);

 private:
  struct Place {
    std::mutex loading;  // held while the file is read
    std::weak_ptr<const SampleBytes> bytes;
  };
  std::mutex places_;  // guards the map, not what its places hold
  std::map<std::string, std::shared_ptr<Place>> byPath_;
};

}  // namespace quorvane

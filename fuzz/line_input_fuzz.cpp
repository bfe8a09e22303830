// The jump prompt's line input under any keys: the first byte picks the
// buffer size, then each three bytes are an event type flag and a key
// symbol; when the keys run out, Return ends the line.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/line_input.h"

namespace {

class FuzzedKeys : public quorvane::EventSource {
 public:
  FuzzedKeys(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool poll(SDL_Event* event) override {
    *event = {};
    if (at_ + 3 > size_) {
      if (returned_) return false;
      returned_ = true;
      event->type = SDL_KEYDOWN;
      event->key.keysym.sym = SDLK_RETURN;
      return true;
    }
    event->type = (data_[at_] & 1) != 0 ? SDL_KEYDOWN : SDL_KEYUP;
    const unsigned symbol = (data_[at_ + 1] | (data_[at_ + 2] << 8)) % SDLK_LAST;
    event->key.keysym.sym = static_cast<SDLKey>(symbol);
    at_ += 3;
    return true;
  }
  void delay(Uint32) override {}
  void present(SDL_Surface*) override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
  bool returned_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t capacity = 1 + data[0] % 64;
  std::vector<char> answer(capacity, 'x');
  FuzzedKeys keys(data + 1, size - 1);
  const int result = quorvane::inputData(nullptr, answer.data(), capacity,
                                         "Enter measure to jump to", quorvane::TextStyle{}, keys);
  if (result != 0 && result != 1) std::abort();
  if (std::memchr(answer.data(), 0, capacity) == nullptr) std::abort();
  return 0;
}

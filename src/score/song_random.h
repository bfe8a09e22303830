#pragma once
#include <cstdint>

namespace quorvane {

// The C runtime generator the song was composed with (the Microsoft one, not
// glibc's): every draw of the composition comes from here, in a fixed order.
class SongRandom {
 public:
  static constexpr int kMax = 32767;

  void seed(uint32_t value) { state_ = value; }
  int next() {
    state_ = state_ * 214013u + 2531011u;
    ++draws_;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }
  uint32_t state() const { return state_; }
  uint64_t draws() const { return draws_; }  // every draw since construction, for traces

 private:
  uint32_t state_ = 1;
  uint64_t draws_ = 0;
};

}  // namespace quorvane

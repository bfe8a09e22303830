/*
 * Writes one of two renderings of the same frames to the output, the exact 16-bit one or the
 * limited wide one, and crossfades when the choice changes. heard_ names the sound being moved to
 * and crossed_ counts the frames of that move; both carry over between calls, so a crossover may
 * span several.
 */
#include "audio/sound_switch.h"

#include <algorithm>
#include <cstring>

namespace quorvane {

void SoundSwitch::play(const uint8_t* exact, const int32_t* wide, bool measureStart,
                       TruePeakLimiter& limiter, uint8_t* out, uint32_t frames) noexcept {
  // A choice changed in mid-measure waits here for the next measure start.
  if (measureStart) {
    const bool clean = chosen();
    if (clean != heard_) {
      heard_ = clean;
      // A crossover still running turns back from where it stands.
      crossed_ = kFadeFrames - crossed_;
    }
  }
  constexpr uint32_t kWords = kBytesPerFrame / 2;
  for (uint32_t done = 0; done < frames;) {
    const uint32_t block = std::min(frames - done, kBlockFrames);
    const uint32_t bytes = block * kBytesPerFrame;
    uint8_t* to = out + done * kBytesPerFrame;
    const uint8_t* from = exact != nullptr ? exact + done * kBytesPerFrame : nullptr;
    // Runs even while only the exact sound is heard, so the limiter gets every frame in order.
    limiter.process(wide != nullptr ? wide + done * kWords : nullptr, cleanBlock_.data(), block);
    if (crossed_ == kFadeFrames) {
      if (heard_) {
        std::memcpy(to, cleanBlock_.data(), bytes);
      } else if (from != nullptr) {
        std::memcpy(to, from, bytes);
      } else {
        std::memset(to, 0, bytes);
      }
    } else {
      for (uint32_t f = 0; f < block; ++f) {
        // The share of the sound crossed to, in 1/kFadeFrames: all of it
        // at the crossover's last frame.
        const int32_t share = static_cast<int32_t>(std::min(crossed_ + 1, kFadeFrames));
        for (uint32_t w = 0; w < kWords; ++w) {
          const uint32_t at = f * kBytesPerFrame + 2 * w;
          int16_t exactWord = 0;
          int16_t cleanWord;
          if (from != nullptr) std::memcpy(&exactWord, from + at, 2);
          std::memcpy(&cleanWord, cleanBlock_.data() + at, 2);
          const int32_t left = heard_ ? exactWord : cleanWord;
          const int32_t right = heard_ ? cleanWord : exactWord;
          // The result lies between both words, so the cast cannot overflow: from 1000 to -1000 at
          // half share gives 0.
          const auto word = static_cast<int16_t>(left + (right - left) * share /
                                                            static_cast<int32_t>(kFadeFrames));
          std::memcpy(to + at, &word, 2);
        }
        // If the crossover ends inside a block, the remaining frames keep the full share, which
        // equals the new sound.
        if (crossed_ < kFadeFrames) ++crossed_;
      }
    }
    done += block;
  }
}

}  // namespace quorvane

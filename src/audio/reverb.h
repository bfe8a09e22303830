#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/simd_level.h"

namespace quorvane {

// The echo is fed with the input at 20/128 and comes back at 80/128.
inline constexpr int kEchoFeedLevel = 20;
inline constexpr int kEchoBackLevel = 80;

// The working memory of the reverb over up to `size` bytes, made by its owner
// so that the reverb itself never allocates: the first edition runs it on
// the audio thread. One reverb at a time may use it.
struct ReverbScratch {
  explicit ReverbScratch(uint32_t size);

  std::vector<uint16_t> accumulation;  // the echo, one word per input word
  std::vector<uint16_t> planes;        // left, right and right before each pass
};

// Four-pass cross-channel echo in place over `size` bytes of stereo words,
// with scratch made for at least `size` bytes. Returns how many accumulated
// words wrapped around (see reverbEchoPasses).
// Any thread.
uint32_t reverb(uint16_t* samples, uint32_t size, ReverbScratch& scratch) noexcept;

// The four echo passes over an accumulation buffer of `words` interleaved
// words, in place. Words add as unsigned 16-bit numbers and keep only their
// low 16 bits. A word counts as wrapped when the sum it stores is not the sum
// of its terms taken as signed samples (the two words as signed, the decay
// term as it is), that is when that signed sum lies outside -32768..32767 and
// so comes out with the opposite sign instead of clipping. A word written in
// several passes counts once for each pass in which it wrapped. Returns the
// number of such writes. The scratch is made for at least 2 * words bytes.
// Any thread.
uint32_t reverbEchoPasses(uint16_t* accumulation, uint32_t words, ReverbScratch& scratch) noexcept;

// The same on a given instruction set, which must be supported here.
// Any thread.
uint32_t reverbEchoPasses(SimdLevel level, uint16_t* accumulation, uint32_t words,
                          ReverbScratch& scratch) noexcept;

// Room for reverbWide over up to `words` words, made before it runs so that
// it never allocates.
struct WideReverbScratch {
  explicit WideReverbScratch(uint32_t words)
      : left((words + 1) / 2), right(words / 2), rightBefore(words / 2) {}
  std::vector<int32_t> left;
  std::vector<int32_t> right;
  std::vector<int32_t> rightBefore;
  // The echoes of the last frame before any ramp, left and right, for the
  // edge log.
  std::array<int32_t, 2> lastEcho{};
};

// How the echo passes read the decay term of a word: as its low 16 bits
// unsigned, as reverb() does, or as the signed word it is.
enum class DecayTerm { kExact, kSigned };

// The reverb forgets its echoes at the end of every measure and starts the
// next one empty. Cut, as reverb() does, the echoes stop there with a step;
// ramped, the echoes fade out over the measure's last frames and the echo's
// input fades in over its first (see edge_fade.h), so no echo starts or stops
// with a step. The input itself always comes back whole.
enum class EchoEnds { kCut, kRamped };

// reverb() on wide samples (one int32_t a word) for the clean mode: the same
// passes and levels, every sum kept whole instead of clipping or wrapping.
// With the exact decay term and cut ends, where reverb() neither clips nor
// wraps, the two agree word for word; the signed term leaves no offset (a
// negated measure comes out negated).
// Any thread.
void reverbWide(int32_t* samples, uint32_t words, WideReverbScratch& scratch, DecayTerm decay,
                EchoEnds ends) noexcept;

}  // namespace quorvane

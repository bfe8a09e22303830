#include "audio/reverb.h"

#include <algorithm>
#include <cstring>

#include "audio/edge_fade.h"
#include "audio/mix_audio.h"
#include "audio/reverb_kernels.h"

namespace quorvane {
namespace {

constexpr int kPasses = 4;
constexpr uint32_t kFirstCrossDelay = 10025;  // words; shortened before every pass
constexpr uint32_t kSecondCrossDelay = 5001;
constexpr uint32_t kFirstDelayStep = 500;
constexpr uint32_t kSecondDelayStep = 600;

// dst[i] += src[i - lag] + decay(srcNow[i - lag]) for i from lag on; returns
// the writes that wrapped. The buffers are planar (one channel each) so the
// sweep is contiguous: it reads only the other channel, hence it has no
// dependency along the way and vectorises.
uint32_t crossFeed(bool vectors, uint16_t* dst, uint32_t dstCount, const uint16_t* src,
                   const uint16_t* srcNow, uint32_t lag) noexcept {
  if (dstCount <= lag) return 0;
  return (vectors ? reverb_kernels::crossFeedAvx2 : reverb_kernels::crossFeedPortable)(
      dst + lag, src, srcNow, dstCount - lag);
}

// crossFeed on wide words. The exact term reads the word's low 16 bits as
// unsigned, as the 16-bit passes do, which feeds every negative word back as a
// large positive one: an offset that builds up through the measure. The
// signed term divides the word itself, toward zero, so the passes stay odd.
void crossFeedWide(int32_t* dst, uint32_t dstCount, const int32_t* src, const int32_t* srcNow,
                   uint32_t lag, DecayTerm decay) noexcept {
  constexpr int32_t kDivisor = reverb_kernels::kDecayDivisor;
  if (decay == DecayTerm::kSigned) {
    for (uint32_t i = lag; i < dstCount; ++i) dst[i] += src[i - lag] + srcNow[i - lag] / kDivisor;
    return;
  }
  for (uint32_t i = lag; i < dstCount; ++i) {
    dst[i] += src[i - lag] + static_cast<uint16_t>(srcNow[i - lag]) / kDivisor;
  }
}

// A 16-bit mix's scaling: the product divided by 128 toward zero.
int32_t scaled(int32_t sample, int level) noexcept {
  return static_cast<int32_t>(int64_t{sample} * level / 128);
}

// The planes of `words` interleaved words: left, right and a copy of right.
uint32_t planeWords(uint32_t words) {
  return (words + 1) / 2 + 2 * (words / 2);
}

}  // namespace

void reverbWide(int32_t* samples, uint32_t words, WideReverbScratch& scratch, DecayTerm decay,
                EchoEnds ends) noexcept {
  const uint32_t leftCount = (words + 1) / 2;
  const uint32_t rightCount = words / 2;
  int32_t* left = scratch.left.data();
  int32_t* right = scratch.right.data();
  int32_t* rightBefore = scratch.rightBefore.data();
  // The echo's input; with ramped ends its first frames are ramped in, so
  // that every echo of the measure's start comes in as a ramp too.
  auto fed = [&](uint32_t f, int channel) {
    const int32_t input = scaled(samples[2 * f + channel], kEchoFeedLevel);
    if (ends == EchoEnds::kCut || f >= kEdgeFadeFrames) return input;
    return static_cast<int32_t>(int64_t{input} * edgeFadeWeight(f) / kEdgeFadeOne);
  };
  for (uint32_t f = 0; f < leftCount; ++f) left[f] = fed(f, 0);
  for (uint32_t f = 0; f < rightCount; ++f) right[f] = fed(f, 1);
  uint32_t firstDelay = kFirstCrossDelay;
  uint32_t secondDelay = kSecondCrossDelay;
  for (int pass = 0; pass < kPasses; ++pass) {
    firstDelay -= kFirstDelayStep;
    secondDelay -= kSecondDelayStep;
    std::copy(right, right + rightCount, rightBefore);
    crossFeedWide(right, rightCount, left, left, (firstDelay - 1) / 2, decay);
    crossFeedWide(left, leftCount, rightBefore, right, (secondDelay + 1) / 2, decay);
  }
  // What comes back: the input at its own level and the echoes; with ramped
  // ends the echoes are ramped out over the measure's last frames, where the
  // reverb forgets them.
  auto back = [&](uint32_t f, uint32_t frames, int channel, int32_t accumulated) {
    const int32_t input = scaled(samples[2 * f + channel], kEchoFeedLevel);
    const int32_t echo = accumulated - fed(f, channel);
    const uint32_t fromEnd = frames - 1 - f;
    if (fromEnd == 0) scratch.lastEcho[channel] = echo;
    if (ends == EchoEnds::kCut) return scaled(accumulated, kEchoBackLevel);
    const int32_t weight = fromEnd < kEdgeFadeFrames ? edgeFadeWeight(fromEnd) : kEdgeFadeOne;
    return scaled(input + static_cast<int32_t>(int64_t{echo} * weight / kEdgeFadeOne),
                  kEchoBackLevel);
  };
  for (uint32_t f = 0; f < leftCount; ++f) samples[2 * f] += back(f, leftCount, 0, left[f]);
  for (uint32_t f = 0; f < rightCount; ++f) samples[2 * f + 1] += back(f, rightCount, 1, right[f]);
}

ReverbScratch::ReverbScratch(uint32_t size)
    : accumulation((size + 1) / 2), planes(planeWords(size / 2)) {}

uint32_t reverbEchoPasses(SimdLevel level, uint16_t* accumulation, uint32_t words,
                          ReverbScratch& scratch) noexcept {
  // Word 2f is the left sample of frame f and word 2f + 1 the right one.
  const uint32_t leftCount = (words + 1) / 2;
  const uint32_t rightCount = words / 2;
  // Every word of the planes is written before it is read.
  uint16_t* left = scratch.planes.data();
  uint16_t* right = left + leftCount;
  uint16_t* rightBefore = right + rightCount;
  // The AVX-512 level runs the AVX2 kernels: 16-bit lanes in 512 bits belong
  // to an extension that level does not require.
  const bool vectors = level != SimdLevel::portable;
  (vectors ? reverb_kernels::splitChannelsAvx2 : reverb_kernels::splitChannelsPortable)(
      accumulation, words, left, right);

  uint32_t firstDelay = kFirstCrossDelay;
  uint32_t secondDelay = kSecondCrossDelay;
  uint32_t wraps = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    firstDelay -= kFirstDelayStep;
    secondDelay -= kSecondDelayStep;
    // Both delays are odd. The first sweep writes right words from left words
    // firstDelay words earlier and leaves the left channel alone, so the left
    // words it reads are their values from the start of the pass. The second
    // sweep writes left words from right words secondDelay words earlier: their
    // start-of-pass value and, for the decay, the value the first sweep left.
    std::memcpy(rightBefore, right, rightCount * sizeof(uint16_t));
    wraps += crossFeed(vectors, right, rightCount, left, left, (firstDelay - 1) / 2);
    wraps += crossFeed(vectors, left, leftCount, rightBefore, right, (secondDelay + 1) / 2);
  }

  (vectors ? reverb_kernels::mergeChannelsAvx2 : reverb_kernels::mergeChannelsPortable)(
      left, right, words, accumulation);
  return wraps;
}

uint32_t reverbEchoPasses(uint16_t* accumulation, uint32_t words, ReverbScratch& scratch) noexcept {
  return reverbEchoPasses(bestSimdLevel(), accumulation, words, scratch);
}

uint32_t reverb(uint16_t* samples, uint32_t size, ReverbScratch& scratch) noexcept {
  uint16_t* accumulation = scratch.accumulation.data();
  std::fill(accumulation, accumulation + (size + 1) / 2, uint16_t{0});
  uint8_t* accumulated = reinterpret_cast<uint8_t*>(accumulation);
  uint8_t* input = reinterpret_cast<uint8_t*>(samples);
  mixAudio(accumulated, input, size, kEchoFeedLevel);
  const uint32_t wraps = reverbEchoPasses(accumulation, size / 2, scratch);
  mixAudio(input, accumulated, size, kEchoBackLevel);
  return wraps;
}

}  // namespace quorvane

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "pidigits/digit_handoff.h"

namespace quorvane {
namespace {

// Runs one worker for the position the way the main thread does: flag
// cleared, position set, completion awaited before anything is read.
void runWorker(DigitHandoff& handoff, int32_t position) {
  handoff.newDigit = position;
  handoff.calcComplete.store(false, std::memory_order_relaxed);
  const int result = pi(&handoff);
  EXPECT_EQ(result, static_cast<int>(handoff.piValue));
  EXPECT_TRUE(handoff.calcComplete.load(std::memory_order_acquire));
}

TEST(DigitWorker, TextAndSeedInBothForms) {
  const struct {
    int32_t position;
    const char* text;
    uint32_t seed;
  } cases[] = {
      {1, "243F6A88", 0x243F6A88},  // combined value negative before the sign fix
      {8, "885A308D", 0x885A308D},  // top bit set: negative as a signed seed
      {100001, "35EA16C4", 0x35EA16C4},
      {100009, "06363A30", 0x06363A30},  // leading zero digit
  };
  for (bool reference : {true, false}) {
    DigitHandoff handoff;
    handoff.useReferenceArithmetic = reference;
    for (const auto& c : cases) {
      runWorker(handoff, c.position);
      EXPECT_STREQ(handoff.newpiDigits, c.text) << c.position << (reference ? " reference" : "");
      EXPECT_EQ(handoff.piValue, c.seed) << c.position << (reference ? " reference" : "");
    }
  }
}

TEST(DigitWorker, LastPositionIsComputedAndTheNextSkipped) {
  DigitHandoff handoff;
  runWorker(handoff, kHighestPiPosition);
  const std::string text = handoff.newpiDigits;
  const uint32_t seed = handoff.piValue;
  EXPECT_EQ(text.size(), 8u);
  EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;

  handoff.newpiDigits[9] = 'x';  // behind the cut: a skip must not touch the text
  runWorker(handoff, kHighestPiPosition + 1);
  EXPECT_EQ(handoff.newpiDigits, text);
  EXPECT_EQ(handoff.newpiDigits[9], 'x');
  EXPECT_EQ(handoff.piValue, seed);
}

TEST(DigitWorker, PositionsOutsideTheRangeKeepTextAndSeed) {
  DigitHandoff handoff;
  runWorker(handoff, 8);
  for (int32_t position : {0, -1, std::numeric_limits<int32_t>::min(), kHighestPiPosition + 1,
                           std::numeric_limits<int32_t>::max()}) {
    runWorker(handoff, position);
    EXPECT_STREQ(handoff.newpiDigits, "885A308D") << position;
    EXPECT_EQ(handoff.piValue, 0x885A308Du) << position;
  }
}

TEST(DigitWorker, SkipBeforeAnyDigitsGivesSeedZero) {
  DigitHandoff handoff;
  handoff.piValue = 12345;
  runWorker(handoff, 0);
  EXPECT_STREQ(handoff.newpiDigits, "");
  EXPECT_EQ(handoff.piValue, 0u);
}

TEST(DigitWorker, ResultIsHandedOverToThePollingThread) {
  DigitHandoff handoff;
  handoff.newDigit = 100009;
  std::thread worker(pi, &handoff);
  while (!handoff.calcComplete.load(std::memory_order_acquire)) {
    std::this_thread::yield();
  }
  // Read before the join: the flag alone must publish the result.
  EXPECT_STREQ(handoff.newpiDigits, "06363A30");
  EXPECT_EQ(handoff.piValue, 0x06363A30u);
  worker.join();
}

}  // namespace
}  // namespace quorvane

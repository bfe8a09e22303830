#include "pidigits/early_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "pidigits/digit_handoff.h"
#include "pidigits/digit_run.h"

namespace quorvane {
namespace {

// The fast arithmetic is held to the reference by its own tests.
std::string computedAt(int32_t position) {
  char digits[kComputedDigits];
  piHexDigits(position - 1, DigitArithmetic::fast, digits);
  return std::string(digits, kComputedDigits);
}

// Positions asked for together, handed to workers on other threads in
// another order, give what the plain arithmetic gives.
TEST(EarlyDigits, WorkersGetTheDigitsOfTheirPosition) {
  const int32_t positions[] = {100001, 1, 8, 100009, kHighestPiPosition};
  EarlyDigits early;
  for (int32_t position : positions) early.request(position);
  early.request(8);  // asked twice, computed once
  for (int32_t position : {100009, 8, kHighestPiPosition, 1, 100001}) {
    const EarlyPosition* taken = early.take(position);
    ASSERT_NE(taken, nullptr) << position;
    char digits[kComputedDigits];
    std::thread worker([&] { EarlyDigits::copyWhenDone(*taken, digits); });
    worker.join();
    EXPECT_EQ(std::string(digits, kComputedDigits), computedAt(position)) << position;
  }
}

// A run asked for around a position already asked for, and running past the
// highest position: each of its positions, taken in another order, holds
// what the plain arithmetic gives, and nothing past the end is asked for.
TEST(EarlyDigits, ARunGivesEachPositionItsDigits) {
  struct Case {
    int32_t first;
    int32_t count;
    int32_t askedBefore;
    std::vector<int32_t> runPositions;  // of each position in range, from the first
  };
  const Case cases[] = {
      {1, 4, 9, {1, 1, 2, 2}},
      {kHighestPiPosition - 4 * kRunStride,
       7,
       kHighestPiPosition - 2 * kRunStride,
       {2, 2, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    EarlyDigits early;
    early.request(c.askedBefore);
    early.requestRun(c.first, c.count);
    for (int32_t j = c.count - 1; j >= 0; --j) {
      const int32_t position = c.first + kRunStride * j;
      const EarlyPosition* taken = early.take(position);
      if (position > kHighestPiPosition) {
        EXPECT_EQ(taken, nullptr) << position;
        continue;
      }
      ASSERT_NE(taken, nullptr) << position;
      EXPECT_EQ(taken->runPositions, c.runPositions.at(static_cast<size_t>(j))) << position;
      char digits[kComputedDigits];
      std::thread worker([&] { EarlyDigits::copyWhenDone(*taken, digits); });
      worker.join();
      EXPECT_EQ(std::string(digits, kComputedDigits), computedAt(position)) << position;
    }
  }
}

// Out of range, never asked for or already handed out: the worker computes.
TEST(EarlyDigits, NothingToTakeWithoutARequest) {
  EarlyDigits early;
  early.request(0);
  early.request(kHighestPiPosition + 1);
  early.request(50);
  EXPECT_EQ(early.take(0), nullptr);
  EXPECT_EQ(early.take(kHighestPiPosition + 1), nullptr);
  EXPECT_EQ(early.take(51), nullptr);
  EXPECT_NE(early.take(50), nullptr);
  EXPECT_EQ(early.take(50), nullptr);
}

// The worker entry hands over early digits exactly as it computes them.
TEST(EarlyDigits, WorkerEntryUsesThem) {
  EarlyDigits early;
  early.request(100001);
  DigitHandoff handoff;
  handoff.newDigit = 100001;
  handoff.early = early.take(100001);
  std::thread worker(pi, &handoff);
  worker.join();
  EXPECT_TRUE(handoff.calcComplete.load(std::memory_order_acquire));
  EXPECT_STREQ(handoff.newpiDigits, "35EA16C4");
  EXPECT_EQ(handoff.piValue, 0x35EA16C4u);
}

// An early thread that found no memory leaves the digits to the worker,
// which computes them itself rather than hand over nothing.
TEST(EarlyDigits, AFailedEarlyPositionIsComputedByTheWorker) {
  EarlyPosition failed;
  failed.position = 100001;
  failed.failed = true;
  failed.done.store(true, std::memory_order_release);
  char digits[kComputedDigits];
  EXPECT_FALSE(EarlyDigits::copyWhenDone(failed, digits));
  DigitHandoff handoff;
  handoff.newDigit = 100001;
  handoff.early = &failed;
  std::thread worker(pi, &handoff);
  worker.join();
  EXPECT_STREQ(handoff.newpiDigits, "35EA16C4");
}

}  // namespace
}  // namespace quorvane

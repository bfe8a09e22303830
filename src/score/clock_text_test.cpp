/*
 * Checks the clock text against a table of positions, including a measure's last byte and the
 * 32-bit wrap.
 */
#include "score/clock_text.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Measure 16 starts at 64 s; 529200 bytes add 3, hence 01m 07s.
TEST(ClockText, FormatsHoursMinutesAndSecondsWithinTheMeasure) {
  struct Case {
    uint32_t measure, loopPos;
    const char* text;
  } cases[] = {
      {0, 0, "0000h 00m 00s    "},
      {900, 0, "0001h 00m 00s    "},
      {16, 529200, "0000h 01m 07s    "},
      {14, 705599, "0000h 00m 59s    "},        // never past 59
      {0xFFFFFFFF, 0, "1193046h 28m 12s    "},  // 4 x measure wraps at 2^32
  };
  for (const Case& c : cases) EXPECT_EQ(clockText(c.measure, c.loopPos), c.text);
}

}  // namespace
}  // namespace quorvane

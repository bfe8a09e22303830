/*
 * Follows one timer from before it is set through its fade to switching it off, then checks the
 * order of the key's steps.
 */
#include "app/sleep_timer.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(SleepTimer, RunsOutThenFadesOverThirtySecondsThenPauses) {
  // Set near the ticks' wrap, which it counts across.
  constexpr uint32_t start = 4294967295u - 10'000;
  SleepTimer timer;
  EXPECT_EQ(timer.fade(start), 1);
  EXPECT_FALSE(timer.faded(start));
  // The ticks wrap 10,001 ms after start, so the end of this half minute is stored as tick 19,999.
  timer.set(start, 0.5);
  const struct {
    uint32_t after;
    uint32_t left;
    double fade;
    bool faded;
  } moments[] = {
      {0, 30'000, 1, false},   {29'999, 1, 1, false},    {30'000, 0, 1, false},
      {45'000, 0, 0.5, false}, {52'500, 0, 0.25, false}, {59'999, 0, 1.0 / 30'000, false},
      {60'000, 0, 0, true},    {90'000, 0, 0, true},
  };
  // The fade starts at 30,000, so 45,000 is halfway through it and 59,999 is its last audible
  // millisecond.
  for (const auto& m : moments) {
    EXPECT_EQ(timer.left(start + m.after), m.left) << m.after;
    EXPECT_DOUBLE_EQ(timer.fade(start + m.after), m.fade) << m.after;
    EXPECT_EQ(timer.faded(start + m.after), m.faded) << m.after;
  }
  timer.set(start, 0);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.fade(start + 45'000), 1) << "off: no fade";
}

TEST(SleepTimer, TheKeyStepsThroughTheSettingsAndOff) {
  // 20 and 500 are not steps of the key: one moves up to the next step, the other is past them all
  // and turns the timer off.
  const struct {
    double set;
    double next;
  } steps[] = {{0, 15}, {15, 30}, {45, 60}, {60, 90}, {90, 120}, {120, 0}, {20, 30}, {500, 0}};
  for (const auto& s : steps) EXPECT_EQ(nextSleepMinutes(s.set), s.next) << s.set;
}

}  // namespace
}  // namespace quorvane

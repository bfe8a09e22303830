/*
 * Stores the tick at which the timer ends and derives the time left and the fade from the signed
 * distance to it. Nothing counts down between calls.
 */
#include "app/sleep_timer.h"

#include <cmath>

namespace quorvane {

namespace {

constexpr double kKeySteps[] = {15, 30, 45, 60, 90, 120};
constexpr double kMillisecondsPerMinute = 60'000;

// Ticks wrap after 49 days; the difference of two is still right.
int64_t since(uint32_t now, uint32_t then) {
  // Now 5 and then 4294967295 give 6. The signed cast limits this to distances under 2^31 ms,
  // about 24 days.
  return static_cast<int32_t>(now - then);
}

}  // namespace

void SleepTimer::set(uint32_t now, double minutes) {
  running_ = minutes > 0;
  minutes_ = minutes;
  end_ = now + static_cast<uint32_t>(std::lround(minutes * kMillisecondsPerMinute));
}

uint32_t SleepTimer::left(uint32_t now) const {
  if (!running_) return 0;
  const int64_t past = since(now, end_);
  return past >= 0 ? 0 : static_cast<uint32_t>(-past);
}

double SleepTimer::fade(uint32_t now) const {
  if (!running_) return 1;
  const int64_t past = since(now, end_);
  if (past <= 0) return 1;
  if (past >= kFadeMilliseconds) return 0;
  // 15,000 ms past the end gives 0.5.
  return static_cast<double>(kFadeMilliseconds - past) / kFadeMilliseconds;
}

bool SleepTimer::faded(uint32_t now) const {
  return running_ && since(now, end_) >= kFadeMilliseconds;
}

double nextSleepMinutes(double minutesSet) {
  for (double step : kKeySteps) {
    // Strictly greater, so 15 moves on to 30; this relies on the steps being in ascending order.
    if (step > minutesSet) return step;
  }
  return 0;
}

}  // namespace quorvane

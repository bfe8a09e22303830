#include "pidigits/early_digits.h"

#include <algorithm>
#include <cstring>

#include "pidigits/digit_handoff.h"

namespace quorvane {

namespace {

// Asked-for positions kept at most: a run of seeks that never uses its
// positions must not grow the list without end.
constexpr size_t kMostPositionsKept = 32;

void compute(EarlyPosition* early) {
  piHexDigits(early->position - 1, DigitArithmetic::fast, early->digits);
  early->done.store(true, std::memory_order_release);
  early->done.notify_all();
}

}  // namespace

EarlyDigits::~EarlyDigits() {
  for (EarlyPosition& early : positions_) early.thread.join();
}

void EarlyDigits::request(int32_t position) {
  if (position < 1 || position > kHighestPiPosition) return;
  const bool asked = std::any_of(positions_.begin(), positions_.end(), [&](const auto& early) {
    return early.position == position && !early.handedOut;
  });
  if (asked) return;
  if (positions_.size() >= kMostPositionsKept) {
    // The oldest request gives way; its thread is joined first.
    positions_.front().thread.join();
    positions_.pop_front();
  }
  EarlyPosition& early = positions_.emplace_back();
  early.position = position;
  early.thread = std::thread(compute, &early);
}

const EarlyPosition* EarlyDigits::take(int32_t position) {
  forgetHandedOut();
  for (EarlyPosition& early : positions_) {
    if (early.position == position) {
      early.handedOut = true;
      return &early;
    }
  }
  return nullptr;
}

void EarlyDigits::copyWhenDone(const EarlyPosition& early, char* digits) {
  early.done.wait(false, std::memory_order_acquire);
  std::memcpy(digits, early.digits, kComputedDigits);
}

void EarlyDigits::forgetHandedOut() {
  for (auto it = positions_.begin(); it != positions_.end();) {
    if (it->handedOut) {
      it->thread.join();
      it = positions_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace quorvane

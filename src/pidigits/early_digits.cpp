#include "pidigits/early_digits.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "pidigits/digit_handoff.h"

namespace quorvane {

namespace {

// Asked-for positions kept at most: a run of seeks that never uses its
// positions must not grow the list without end.
constexpr size_t kMostPositionsKept = 32;

void compute(const std::shared_ptr<EarlyPosition>& early) {
  // Ahead of time is a bonus: short of memory, the worker does it later.
  try {
    piHexDigits(early->position - 1, DigitArithmetic::fast, early->digits);
  } catch (const std::bad_alloc&) {
    early->failed = true;
  }
  early->done.store(true, std::memory_order_release);
  early->done.notify_all();
}

}  // namespace

void EarlyDigits::request(int32_t position) {
  if (position < 1 || position > kHighestPiPosition) return;
  const bool asked = std::any_of(positions_.begin(), positions_.end(), [&](const auto& early) {
    return early->position == position && !early->handedOut;
  });
  if (asked) return;
  auto early = std::make_shared<EarlyPosition>();
  early->position = position;
  try {
    std::thread(compute, early).detach();
  } catch (const std::system_error&) {
    return;
  }
  // The oldest request gives way; its thread finishes on its own.
  if (positions_.size() >= kMostPositionsKept) positions_.pop_front();
  positions_.push_back(std::move(early));
}

const EarlyPosition* EarlyDigits::take(int32_t position) {
  forgetHandedOut();
  for (const std::shared_ptr<EarlyPosition>& early : positions_) {
    if (early->position == position) {
      early->handedOut = true;
      return early.get();
    }
  }
  return nullptr;
}

bool EarlyDigits::copyWhenDone(const EarlyPosition& early, char* digits) {
  early.done.wait(false, std::memory_order_acquire);
  if (early.failed) return false;
  std::memcpy(digits, early.digits, kComputedDigits);
  return true;
}

void EarlyDigits::forgetHandedOut() {
  positions_.remove_if([](const auto& early) { return early->handedOut; });
}

}  // namespace quorvane

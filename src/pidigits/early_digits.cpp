#include "pidigits/early_digits.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "pidigits/digit_handoff.h"
#include "pidigits/digit_run.h"

namespace quorvane {

namespace {

// Asked-for positions kept at most: a run of seeks that never uses its
// positions must not grow the list without end. Room for the song's longest
// run ahead and a replay's.
constexpr size_t kMostPositionsKept = 256;

using Run = std::vector<std::shared_ptr<EarlyPosition>>;

void compute(const Run& run) {
  // Ahead of time is a bonus: short of memory, the worker does it later.
  bool failed = false;
  std::vector<char> digits;
  try {
    digits.resize(run.size() * kComputedDigits);
    const int32_t n = run.front()->position - 1;
    if (run.size() == 1) {
      piHexDigits(n, DigitArithmetic::fast, digits.data());
    } else {
      piHexDigitRun(n, static_cast<int32_t>(run.size()), digits.data());
    }
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  for (size_t j = 0; j < run.size(); ++j) {
    EarlyPosition& early = *run[j];
    if (failed) {
      early.failed = true;
    } else {
      std::memcpy(early.digits, &digits[j * kComputedDigits], kComputedDigits);
    }
    early.done.store(true, std::memory_order_release);
    early.done.notify_all();
  }
}

}  // namespace

void EarlyDigits::requestRun(int32_t firstPosition, int32_t count) {
  Run run;
  for (int32_t j = 0; j < count; ++j) {
    const int64_t position = int64_t{firstPosition} + int64_t{kRunStride} * j;
    if (position < 1 || position > kHighestPiPosition || asked(static_cast<int32_t>(position))) {
      startRun(run);
      continue;
    }
    auto early = std::make_shared<EarlyPosition>();
    early->position = static_cast<int32_t>(position);
    run.push_back(std::move(early));
  }
  startRun(run);
}

bool EarlyDigits::asked(int32_t position) const {
  return std::any_of(positions_.begin(), positions_.end(), [&](const auto& early) {
    return early->position == position && !early->handedOut;
  });
}

void EarlyDigits::startRun(Run& run) {
  if (run.empty()) return;
  for (const std::shared_ptr<EarlyPosition>& early : run) {
    early->runPositions = static_cast<int32_t>(run.size());
  }
  try {
    std::thread(compute, run).detach();
  } catch (const std::system_error&) {
    run.clear();
    return;
  }
  // The oldest requests give way; their threads finish on their own.
  while (!positions_.empty() && positions_.size() + run.size() > kMostPositionsKept) {
    positions_.pop_front();
  }
  positions_.insert(positions_.end(), run.begin(), run.end());
  run.clear();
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

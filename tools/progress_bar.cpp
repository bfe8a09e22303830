/*
 * Redraws one line in place on standard error, skipping calls that leave the tenth of a percent
 * unchanged.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace quorvane::tool {

namespace {
constexpr int kBarWidth = 40;
constexpr int kPermille = 1000;
}  // namespace

ProgressBar::ProgressBar(const char* label, uint64_t total)
    : label_(label), total_(total), shown_(isatty(STDERR_FILENO) != 0 && total != 0) {}

void ProgressBar::update(uint64_t done) {
  if (!shown_) return;
  const int permille = static_cast<int>(done * kPermille / total_);
  if (permille == lastPermille_) return;
  lastPermille_ = permille;
  // Halfway through, permille is 500, so 20 of the 40 cells are filled and the text reads 50.0%.
  const int filled = permille * kBarWidth / kPermille;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, ' ');
  std::fprintf(stderr, "\r%s [%s] %5.1f%%", label_, bar.c_str(), permille / 10.0);
  std::fflush(stderr);
}

void ProgressBar::finish() {
  // lastPermille_ stays -1 until something is drawn, so no stray newline is printed.
  if (shown_ && lastPermille_ >= 0) std::fputc('\n', stderr);
}

}  // namespace quorvane::tool

/*
 * Holds the kit's cell numbers for each kind of sound and hands them out as spans over static
 * arrays, which stay valid for the whole run.
 */
#include "kit_layout.h"

namespace quorvane::data {
namespace {

constexpr int kKicks[] = {0, 1, 2, 3, 27, 28, 32, 40, 41, 54, 59, 60};
constexpr int kSnares[] = {5, 7, 9, 13, 19, 21, 24, 26, 31, 33, 34, 36, 43, 45, 51, 55, 56, 63};
// Lists may overlap: cell 13 is also a snare, so changing its sound affects both kinds.
constexpr int kHiHats[] = {8,  11, 13, 15, 16, 18, 21, 23, 24, 25,
                           31, 35, 39, 44, 46, 49, 50, 51, 58, 10};
constexpr int kAccents[] = {4,  6,  8,  9,  11, 12, 14, 17, 18, 19, 20, 21, 22, 23, 29,
                            30, 37, 38, 42, 44, 46, 47, 50, 53, 57, 58, 61, 64, 66};
constexpr int kRides[] = {71, 75, 77};

}  // namespace

std::span<const int> kickCells() {
  return kKicks;
}
std::span<const int> snareCells() {
  return kSnares;
}
std::span<const int> hiHatCells() {
  return kHiHats;
}
std::span<const int> accentCells() {
  return kAccents;
}
std::span<const int> rideCells() {
  return kRides;
}

}  // namespace quorvane::data

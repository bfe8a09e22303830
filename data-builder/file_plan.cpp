/*
 * Holds the fixed lists of sample numbers and turns a number into its WAV file name.
 */
#include "file_plan.h"

namespace quorvane::data {
namespace {

// The list has gaps (no 8 to 10, 24 or 25), so an entry is a file number, not a position.
constexpr int kPrimaryNumbers[] = {5,  6,  7,  11, 12, 13, 14, 15, 16,
                                   17, 18, 19, 20, 21, 22, 23, 26, 27};
constexpr int kSecondaryNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

std::span<const int> primaryNumbers() {
  return kPrimaryNumbers;
}
std::span<const int> secondaryNumbers() {
  return kSecondaryNumbers;
}

std::string primaryFileName(int number) {
  return "sample" + std::to_string(number) + ".wav";
}
std::string secondaryFileName(int number) {
  return "sampleb" + std::to_string(number) + ".wav";
}

}  // namespace quorvane::data

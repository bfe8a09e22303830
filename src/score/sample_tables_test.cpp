/*
 * Pins both section lookups to fixed values, first with five columns, then with four, and
 * spot-checks the volumes.
 */
#include "score/sample_tables.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(SampleTables, SectionsPickTheirSamples) {
  struct Case {
    unsigned s;
    int primary, secondary;
  };
  // Section 18 restarts the primaries but not the columns; at 90, a multiple of both 18 and 5, the
  // two start over together.
  const Case cases[] = {
      {0, 5, 1},   {1, 7, 2},    {2, 14, 1},   {3, 15, 3},  {4, 16, 6},  {5, 17, 12}, {6, 12, 4},
      {7, 21, 1},  {8, 18, 15},  {9, 19, 5},   {10, 20, 6}, {11, 13, 5}, {12, 6, 1},  {13, 22, 4},
      {14, 23, 8}, {15, 11, 13}, {16, 26, 10}, {17, 27, 8}, {18, 5, 11}, {90, 5, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(primaryForSection(c.s), c.primary) << "section " << c.s;
    EXPECT_EQ(secondaryForSection(c.s, 5), c.secondary) << "section " << c.s;
  }
  // Four columns: the same rows without the last.
  EXPECT_EQ(secondaryForSection(2, 4), 1);
  EXPECT_EQ(secondaryForSection(3, 4), 3);
  EXPECT_EQ(secondaryForSection(4, 4), 6);
  // 5 mod 4 is column 1 of row 7, where five columns give 12.
  EXPECT_EQ(secondaryForSection(5, 4), 7);
  EXPECT_EQ(secVolumeArray[9], 30);
  EXPECT_EQ(secVolumeArray[10], 40);
}

}  // namespace
}  // namespace quorvane

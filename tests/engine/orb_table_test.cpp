/*
 * Spot-checks single cells of the built orb table and the orb that a pair of objects gets from it.
 */
#include "engine/orb_table.h"

#include <gtest/gtest.h>

namespace {

constexpr int AspectConjunction = 1;

TEST(OrbTable, MajorAspectsAndDefault) {
  TOrbTable orbs = BuildOrbTable();
  EXPECT_EQ(orbs[0][ocSun], 100);
  EXPECT_EQ(orbs[0][ocMercury], 70);
  // Half of 100 + 70 is 85 tenths, hence 8.5; aspect 1 reads row 0.
  EXPECT_EQ(PairOrb(orbs, AspectConjunction, ocSun, ocMercury), 8.5);  // exactly: the finder's edge
  EXPECT_EQ(orbs[1][ocMoon], 70);
  EXPECT_EQ(orbs[2][ocAsc], 50);
  EXPECT_EQ(orbs[3][ocSun], 90);
  EXPECT_EQ(orbs[3][ocPluto], 60);
  EXPECT_EQ(orbs[4][ocMoon], 100);
  EXPECT_EQ(orbs[4][ocVertex], 70);
  EXPECT_EQ(orbs[5][ocSun], 50);
  EXPECT_EQ(orbs[83][ocVertex], 50);
}

}  // namespace

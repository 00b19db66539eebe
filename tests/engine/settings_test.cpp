/*
 * Pins the built-in settings and the constant tables that other engine code indexes by number.
 * Names, codes and markers are compared exactly, because a shifted row would silently change the
 * meaning of a stored code. The ayanamsa tests go from the table to its reader: first the moments
 * of the rows, then the relation between columns, and last the interpolation and its limits.
 */
#include "engine/settings.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/calendar.h"

TEST(Settings, BuiltInValues) {
  EXPECT_EQ(static_cast<int>(Settings().HouseSystem), 1);
  EXPECT_EQ(Settings().PolarHouseChoice, 0);
  EXPECT_EQ(Settings().PolarLatitudeLimit, 66.0);
  EXPECT_EQ(Settings().AyanamsaIndex, 1);
  EXPECT_EQ(Settings().DeltaTMode, 1);
  EXPECT_EQ(Settings().AspectCount, 24);
  EXPECT_EQ(Settings().ParallelOrb, 1.0 / 6.0);
  EXPECT_EQ(Settings().EclipseThreshold, 50);
  EXPECT_EQ(Settings().NodeMode, 0);
}

TEST(ObjectTables, NamesAbbrevsPeriods) {
  for (int i = 0; i < ObjectCount; ++i) {
    EXPECT_LE(ObjectNames[i].size(), 14u) << i;
    EXPECT_LE(ObjectAbbrevs[i].size(), 5u) << i;
    EXPECT_FALSE(ObjectNames[i].empty()) << i;
  }
  // These codes have a name but no abbreviation, so code that prints abbreviations must cope with
  // an empty one.
  for (int i : {15, 16, 17, 35, 36, 38, 39}) EXPECT_TRUE(ObjectAbbrevs[i].empty()) << i;
  EXPECT_EQ(ObjectNames[20], "3- H");
  EXPECT_EQ(ObjectNames[19], "2-H");
  EXPECT_EQ(ObjectAbbrevs[12], "JUNE");
  EXPECT_EQ(ObjectAbbrevs[ocMC], "H10");
  EXPECT_EQ(ObjectNames[ocVertex], "Vx");
  // Codes 10..14 are described although nothing computes them.
  for (int i = ocChiron; i <= ocVesta; ++i) {
    EXPECT_FALSE(ObjectAbbrevs[i].empty());
    EXPECT_GT(ObjectPeriods[i].Period, 0);
  }
  // Periods are stored in Julian centuries, not days: 27.321662 / 36525 is about 0.000748.
  EXPECT_DOUBLE_EQ(ObjectPeriods[ocMoon].Period, 27.321662 / 36525);
  EXPECT_EQ(ObjectPeriods[ocMercury].CanRetrograde, 1);
  EXPECT_EQ(ObjectPeriods[ocFortune].ObjectClass, 5);
  EXPECT_EQ(ObjectPeriods[ocEclipsePrev].ObjectClass, 1);
  EXPECT_EQ(ObjectPeriods[ocProserpine].ObjectClass, 4);
  TObjectSet c;
  // The stray member 200 shows that the fill replaces the old contents instead of adding to them.
  // Expected are 0 to 9 and 15 to 39.
  c.Include(200);
  FillComputableObjects(c);
  for (int i = 0; i <= TObjectSet::MaxMember; ++i) EXPECT_EQ(c.Contains(i), i < 40 && (i < 10 || i > 14)) << i;
}

TEST(SignRulers, OneRulerEach) {
  const ObjectCode want[12] = {ocMars,  ocVenus, ocMercury, ocMoon,   ocSun,    ocMercury,
                               ocVenus, ocPluto, ocJupiter, ocSaturn, ocUranus, ocNeptune};
  // The table counts signs from 0 and the function from 1, so Scorpio, sign 8, is SignRulers[7].
  // Signs outside 1 to 12 give a result that tests as false.
  for (int s = 1; s <= 12; ++s) {
    EXPECT_EQ(SignRulers[s - 1], want[s - 1]) << s;
    EXPECT_EQ(SignRuler(s), want[s - 1]);
  }
  EXPECT_FALSE(SignRuler(0));
  EXPECT_FALSE(SignRuler(13));
}

TEST(HouseSystemNames, Codes) {
  EXPECT_EQ(HouseSystemNames[0], "TOPOCENTR");
  // A system's code is its index here, so the default HouseSystem of 1 means this entry.
  EXPECT_EQ(HouseSystemNames[1], "PLACIDUS");
  EXPECT_EQ(HouseSystemNames[5], "EQUAL HOUSES ASC");
  EXPECT_EQ(HouseSystemNames[9], "1 DAY - 12 EP");
  EXPECT_EQ(HouseSystemNames[11], "WHOLE HOUSE");
}

TEST(AspectTable, RowsMarkersAndDegreeSign) {
  // The degree sign is the single byte B0, not its two-byte UTF-8 form.
  EXPECT_EQ(AspectTable[0].Name, "  0\xB0");
  EXPECT_EQ(AspectTable[23].Name, "22.5\xB0");
  EXPECT_EQ(AspectTable[23].Angle, 22.5);
  EXPECT_EQ(AspectTable[13].Angle, 51.428571);
  EXPECT_EQ(AspectTable[18].Angle, 1000);  // antiscia marker, not an angle
  EXPECT_EQ(AspectTable[19].Angle, 2000);
  EXPECT_EQ(AspectTable[21].Angle, 3000);  // parallel marker
  EXPECT_EQ(AspectTable[22].Angle, 4000);
  EXPECT_EQ(AspectTable[5].Weight, 0.3);
  EXPECT_EQ(AspectTable[6].Nature, 6);
  for (int k = 0; k < AspectKindCount; ++k) {
    const auto& a = AspectTable[k];
    EXPECT_LE(a.Name.size(), 10u) << k + 1;
    // Angles from 1000 up are markers, so their names need not end in a degree sign.
    if (a.Angle < 1000) {
      EXPECT_EQ(a.Name.back(), '\xB0') << k + 1;
    }
    // The rows after the first 24 are blank entries with neutral values; the default AspectCount
    // is 24 as well.
    if (k >= 24) {
      EXPECT_EQ(a.Name, "  \xB0");
      EXPECT_EQ(a.Angle, 0);
      EXPECT_EQ(a.Nature, 1);
      EXPECT_EQ(a.Weight, 1.0);
    }
  }
}

TEST(AyanamsaTable, RowMoments) {
  EXPECT_NEAR(AyanamsaTable[0].T, -33.9896372, 1e-7);
  // Row 140 is the year -1500 + 25 * 140 = 2000. Its 1 January, 0h, lies 36524.5 days after the
  // zero point of T, and 36524.5 / 36525 = 0.9999863.
  EXPECT_NEAR(AyanamsaTable[140].T, 0.9999863, 1e-7);
  EXPECT_NEAR(AyanamsaTable[200].T, 15.9996851, 1e-7);
  for (int i = 0; i < AyanamsaRowCount; ++i) {
    EXPECT_EQ(AyanamsaTable[i].T, DateToCent(-1500 + 25 * i, 1, 1, 0)) << i;
    if (i) {
      // Interpolation between neighbouring rows needs strictly rising moments; two equal ones
      // would give an interval of zero length.
      EXPECT_GT(AyanamsaTable[i].T, AyanamsaTable[i - 1].T) << i;
    }
  }
}

TEST(AyanamsaTable, ColumnsAreShiftedCurves) {
  // Each offset is measured from column 1, whose own entry is therefore 0.
  const double offsets[18] = {+0.8833, 0,       +3.9526, -1.446,  -3.7995, -0.0966, +4.5026, -1.3783, -1.0949,
                              +1.9756, +0.5756, -0.2744, +0.7756, +0.6644, +0.9014, -3.6103, -3.8648, +2.9951};
  for (const auto& row : AyanamsaTable)
    for (int c = 0; c < AyanamsaColumnCount; ++c)
      EXPECT_NEAR(row.Value[c] - row.Value[1], offsets[c], 1e-3) << row.T << " column " << c;
}

TEST(Ayanamsa, QuotedValuesAndEnds) {
  struct Case {
    double T, Want;
  } cases[] = {
      {0.9999863, 23.8571},  {-40, -24.6660},      {20, 44.8787},         {-33.9896372, -24.6660},
      {-8.9996578, 10.8026}, {1.2499932, 24.2064}, {15.9996851, 44.8787},
  };
  const int column = Settings().AyanamsaIndex;
  // Moments beyond either end take the value of the end row: T = -40 gives the same -24.6660 as
  // the first row, and T = 20 the same 44.8787 as row 200.
  for (const auto& c : cases) EXPECT_NEAR(Ayanamsa(c.T, column), c.Want, 2e-4) << c.T;
  // Between two rows the value lies on their line.
  const auto& a = AyanamsaTable[150];
  const auto& b = AyanamsaTable[151];
  EXPECT_NEAR(Ayanamsa((a.T + b.T) / 2, column), (double(a.Value[1]) + b.Value[1]) / 2, 1e-9);
  EXPECT_NEAR(Ayanamsa(0.9999863, 0) - Ayanamsa(0.9999863, 1), 0.8833, 1e-3);
  // Columns run from 0 to 17. A bad column throws, whereas a T outside the table does not.
  EXPECT_THROW(Ayanamsa(0, 18), std::out_of_range);
  EXPECT_THROW(Ayanamsa(0, -1), std::out_of_range);
  EXPECT_NEAR(Ayanamsa(0.9999863, 2), 23.8571 + 3.9526, 2e-4);
}

TEST(Constants, SignFactorAndYear) {
  EXPECT_EQ(SignFactor[false], -1);
  EXPECT_EQ(SignFactor[true], 1);
  EXPECT_EQ(TropicalYearDays, 365.24219879);
}

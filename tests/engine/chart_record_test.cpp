/*
 * Pins the layout and value rules of the chart record that other code relies on: how an object set
 * maps codes to bits, what a fresh record holds, and how object codes are numbered. The exchange
 * test fills two records differently, swaps them and samples strings, numbers, arrays and sets, so
 * a part left behind shows up on the wrong side.
 */
#include "engine/chart_record.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

static_assert(std::is_trivially_copyable_v<TChartRec>, "charts are copied and exchanged whole");
// A name of up to 255 characters, however many bytes its references take (NameString).
static_assert(std::is_same_v<decltype(TChartRec::PersonName), NameString<255>>);

// Code n sits in byte n / 8 at bit n % 8: 9 sets 0x02 and 15 sets 0x80 in byte 1, together 0x82.
// Codes outside 0 to 207 are ignored, so the count stays 4.
TEST(TObjectSet, BitLayoutAndRange) {
  TObjectSet s;
  EXPECT_TRUE(s.Empty());
  for (int n : {0, 9, 15, 207}) s.Include(n);
  EXPECT_EQ(s.Bits[0], 0x01);
  EXPECT_EQ(s.Bits[1], 0x82);   // 9 and 15
  EXPECT_EQ(s.Bits[25], 0x80);  // 207
  s.Include(208);
  s.Include(-1);
  EXPECT_FALSE(s.Contains(208));
  EXPECT_FALSE(s.Contains(-1));
  EXPECT_EQ(s.Count(), 4);
  s.Exclude(9);
  EXPECT_FALSE(s.Contains(9));
  EXPECT_TRUE(s.Contains(15));
  s.Clear();
  EXPECT_TRUE(s.Empty());
}

TEST(TChartRec, NewRecordIsValueInitialised) {
  const TChartRec r{};
  EXPECT_EQ(r.T, 0);
  EXPECT_TRUE(r.Birth.TownName.empty());
  EXPECT_TRUE(r.PersonName.empty());
  for (int i = 0; i < ObjectCount; ++i) {
    EXPECT_EQ(r.ObjectFlags[i], 0);
    // A fresh longitude is 0, not NotComputed, so it cannot be told from a real 0 degrees until a
    // computation has run.
    EXPECT_EQ(r.Lon[i], 0);
    EXPECT_EQ(r.House[i], 0);
  }
  for (const auto& set : r.CuspRulers) EXPECT_TRUE(set.Empty());
  TCharts charts;
  EXPECT_TRUE(charts[1].Birth.TownName.empty());
  EXPECT_TRUE(charts[2].Birth.TownName.empty());
}

TEST(TChartRec, ExchangeSwapsEveryField) {
  TCharts charts;
  TChartRec& a = charts[1];
  TChartRec& b = charts[2];
  a.PersonName = "Anna";
  a.Birth.TownName = "Oslo";
  a.Birth.Year = 1970;
  a.ObjectFlags[3] = 1;
  a.Lon[39] = 12.5;
  a.Phase[9] = 3;
  a.RuledHouses[9].Include(12);
  a.NextEclipseT = NotComputed;
  b.PersonName = "Boris";
  b.Birth.TownName = "Kyiv";
  b.Birth.Year = 1980;
  b.ObjectFlags[3] = 9;
  b.Lon[39] = 200;
  // a and b refer to the slots and show the other chart after the exchange, so the former values
  // need copies.
  const TChartRec a0 = a, b0 = b;
  ExchangeCharts(charts[1], charts[2]);
  EXPECT_EQ(charts[1].PersonName, "Boris");
  EXPECT_EQ(charts[2].PersonName, "Anna");
  EXPECT_EQ(charts[1].Birth.TownName, "Kyiv");
  EXPECT_EQ(charts[2].Birth.Year, 1970);
  EXPECT_EQ(charts[1].ObjectFlags[3], 9);
  EXPECT_EQ(charts[2].Lon[39], 12.5);
  EXPECT_EQ(charts[2].Phase[9], 3);
  EXPECT_TRUE(charts[2].RuledHouses[9].Contains(12));
  EXPECT_FALSE(charts[1].RuledHouses[9].Contains(12));
  EXPECT_EQ(charts[2].NextEclipseT, NotComputed);
  EXPECT_EQ(charts[1].NextEclipseT, b0.NextEclipseT);
  EXPECT_EQ(charts[2].T, a0.T);
  // Charts are numbered 1 and 2; index 0 is refused like 3.
  EXPECT_THROW(charts[0], std::out_of_range);
  EXPECT_THROW(charts[3], std::out_of_range);
}

TEST(ObjectCodes, Layout) {
  EXPECT_EQ(CuspObject(1), ocAsc);
  EXPECT_EQ(CuspObject(4), ocIC);
  EXPECT_EQ(CuspObject(7), ocDsc);
  EXPECT_EQ(CuspObject(10), ocMC);
  EXPECT_EQ(CuspObject(12), ocCusp12);
  EXPECT_EQ(ocVertex, ObjectCount - 1);
  EXPECT_TRUE(IsBody(ocPluto));
  EXPECT_FALSE(IsBody(ocChiron));
  EXPECT_FALSE(IsObjectCode(40));
  EXPECT_FALSE(IsObjectCode(-1));
}

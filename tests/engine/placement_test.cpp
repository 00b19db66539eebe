#include "engine/placement.h"

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace {

constexpr int kAsc = ocAsc;
constexpr int kPluto = ocPluto, kMars = ocMars, kVenus = ocVenus, kSun = ocSun;

// Unequal cusps for the sign rules: Scorpio on cusps 5 and 8, Gemini (60..90) holds no cusp,
// Taurus holds cusps 2, 11 and 12.
constexpr double kCusps[12] = {10, 40, 95, 152, 215, 250, 190, 220, 275, 332, 35, 58};

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      chart_.Lon[kAsc + i] = kCusps[i];
      chart_.ObjectFlags[kAsc + i] = 1;
    }
  }
  void UsePlacementRule(uint8_t mode) { mode_ = mode; }
  uint8_t mode_ = TSettings{}.HousePosMode;
  TChartRec chart_{};
};

// A consistent quadrant chart: cusps 7..12 opposite 1..6.
TChartRec QuadrantChart() {
  TChartRec c{};
  const double first[6] = {100, 125, 152, 185, 222, 256};
  for (int i = 0; i < 6; ++i) {
    c.Lon[kAsc + i] = first[i];
    c.Lon[kAsc + i + 6] = first[i] + 180 >= 360 ? first[i] - 180 : first[i] + 180;
    c.ObjectFlags[kAsc + i] = c.ObjectFlags[kAsc + i + 6] = 1;
  }
  return c;
}

}  // namespace

TEST(HouseOfPoint, BetweenCuspsWithTheCuspsThemselves) {
  const TChartRec c = QuadrantChart();
  struct Row {
    double x;
    uint8_t house;
  } rows[] = {
      {100, 1},  // on the ascendant
      {5, 9},    // on the midheaven: the house before it
      {280, 6},  // on the descendant
      {110, 1},         {130, 2}, {300, 7}, {4.9, 9}, {5.1, 10}, {99.9, 12}, {365, 9},  // like 5
      {-355, 9},                                                                        // like 5
      {NotComputed, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(HouseOfPoint(c, r.x, PlaceBetweenCusps), r.house) << r.x;
}

TEST_F(Placement, BySignInterceptedSignHasNoHouse) {
  UsePlacementRule(1);
  struct Row {
    double x;
    uint8_t house;
  } rows[] = {
      {75, 0},                     // Gemini holds no cusp
      {65, 0},          {15, 1},   // Aries: cusp 1
      {165, 4},                    // Virgo holds cusp 4 only
      {45, 2},                     // Taurus holds cusps 2, 11 and 12: the lowest number
      {200, 7},         {375, 1},  // the unreduced point's sign 13 counts as Aries
      {NotComputed, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(HouseOfPoint(chart_, r.x, mode_), r.house) << r.x;
  UsePlacementRule(2);
  EXPECT_EQ(HouseOfPoint(chart_, 15, mode_), 0);
}

TEST_F(Placement, AnyCuspNotComputedPlacesNothing) {
  TChartRec c = QuadrantChart();
  c.Lon[0] = 300;  // Sun in house 7: a day chart
  EXPECT_TRUE(IsDayChart(c, mode_));
  c.Lon[kAsc + 7] = NotComputed;
  EXPECT_FALSE(CuspsComputed(c));
  for (double x : {0.0, 100.0, 300.0}) EXPECT_EQ(HouseOfPoint(c, x, mode_), 0) << x;
  EXPECT_FALSE(IsDayChart(c, mode_));
}

TEST(IsDayChart, SunAboveTheHorizon) {
  TChartRec c = QuadrantChart();
  struct Row {
    double sun;
    bool day;
  } rows[] = {{100, false}, {280, false}, {281, true}, {5, true}, {99, true}, {101, false}};
  for (const Row& r : rows) {
    c.Lon[0] = r.sun;
    EXPECT_EQ(IsDayChart(c, PlaceBetweenCusps), r.day) << r.sun;
  }
}

TEST_F(Placement, RulersFollowTheSignsOnTheCusps) {
  chart_.ObjectFlags[kSun] = 1;
  chart_.Lon[kSun] = 20;
  CalcHousePlacements(chart_, mode_);
  TObjectSet pluto{};
  pluto.Include(kPluto);
  EXPECT_EQ(chart_.CuspRulers[4], pluto) << "Scorpio on cusp 5";
  TObjectSet plutoHouses{}, venusHouses{}, marsHouses{};
  for (int h : {5, 8}) plutoHouses.Include(h);
  EXPECT_EQ(chart_.RuledHouses[kPluto], plutoHouses);
  // Venus rules Taurus (cusps 2, 11, 12) and Libra (cusp 7); Mars Aries (cusp 1) only.
  for (int h : {2, 7, 11, 12}) venusHouses.Include(h);
  marsHouses.Include(1);
  EXPECT_EQ(chart_.RuledHouses[kVenus], venusHouses);
  EXPECT_EQ(chart_.RuledHouses[kMars], marsHouses);
  EXPECT_EQ(chart_.House[kSun], 1);
  EXPECT_EQ(chart_.House[kAsc], 1);
}

TEST_F(Placement, UnselectedCuspsOnlyEmptyTheRulers) {
  chart_.ObjectFlags[kSun] = 1;
  chart_.Lon[kSun] = 20;
  CalcHousePlacements(chart_, mode_);
  ASSERT_FALSE(chart_.RuledHouses[kPluto].Empty());
  chart_.ObjectFlags[kAsc + 3] = 0;
  chart_.House[kSun] = 7;
  chart_.Lon[kSun] = 100;
  CalcHousePlacements(chart_, mode_);
  EXPECT_EQ(chart_.House[kSun], 7) << "placements keep their previous values";
  for (const TObjectSet& s : chart_.CuspRulers) EXPECT_TRUE(s.Empty());
  for (const TObjectSet& s : chart_.RuledHouses) EXPECT_TRUE(s.Empty());
}

TEST_F(Placement, ObjectsThatAreOffOrNotComputed) {
  chart_.House[2] = 5;        // Mercury is off: its entry stays
  chart_.ObjectFlags[1] = 1;  // the Moon is on but failed
  chart_.Lon[1] = NotComputed;
  chart_.House[1] = 3;
  CalcHousePlacements(chart_, mode_);
  EXPECT_EQ(chart_.House[2], 5);
  EXPECT_EQ(chart_.House[1], 0);
}

TEST(HouseSignRulers, CuspNotComputedOrNoHouse) {
  TObjectBlock lon{};
  for (int i = 0; i < 12; ++i) lon[kAsc + i] = kCusps[i];
  TObjectSet out{};
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Contains(kPluto));
  lon[kAsc + 4] = NotComputed;
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Empty());
  lon[kAsc + 4] = -360.0;  // reduces to 360, which is Aries
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Contains(kMars));
  for (uint8_t h : {0, 13, 255}) {
    out.Include(1);
    HouseSignRulers(h, lon, out);
    EXPECT_TRUE(out.Empty()) << int(h);
  }
}

TEST_F(Placement, CuspsSelectedNeedsAllTwelve) {
  EXPECT_TRUE(CuspsSelected(chart_));
  chart_.ObjectFlags[kAsc + 11] = 9;
  EXPECT_TRUE(CuspsSelected(chart_));
  chart_.ObjectFlags[kAsc + 11] = 0;
  EXPECT_FALSE(CuspsSelected(chart_));
}

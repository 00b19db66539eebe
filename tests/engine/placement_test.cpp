#include "engine/placement.h"

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace {

constexpr int Asc = ocAsc;
constexpr int Pluto = ocPluto, Mars = ocMars, Venus = ocVenus, Sun = ocSun;

// Unequal cusps for the sign rules: Scorpio on cusps 5 and 8, Gemini (60..90) holds no cusp,
// Taurus holds cusps 2, 11 and 12.
constexpr double Cusps[12] = {10, 40, 95, 152, 215, 250, 190, 220, 275, 332, 35, 58};

class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) {
      Chart.Lon[Asc + i] = Cusps[i];
      Chart.ObjectFlags[Asc + i] = 1;
    }
  }
  void UsePlacementRule(uint8_t mode) { Mode = mode; }
  uint8_t Mode = TSettings{}.HousePosMode;
  TChartRec Chart{};
};

// A consistent quadrant chart: cusps 7..12 opposite 1..6.
TChartRec QuadrantChart() {
  TChartRec c{};
  const double first[6] = {100, 125, 152, 185, 222, 256};
  for (int i = 0; i < 6; ++i) {
    c.Lon[Asc + i] = first[i];
    c.Lon[Asc + i + 6] = first[i] + 180 >= 360 ? first[i] - 180 : first[i] + 180;
    c.ObjectFlags[Asc + i] = c.ObjectFlags[Asc + i + 6] = 1;
  }
  return c;
}

}  // namespace

TEST(HouseOfPoint, BetweenCuspsWithTheCuspsThemselves) {
  const TChartRec c = QuadrantChart();
  struct Row {
    double X;
    uint8_t House;
  } rows[] = {
      {100, 1},  // on the ascendant
      {5, 9},    // on the midheaven: the house before it
      {280, 6},  // on the descendant
      {110, 1},         {130, 2}, {300, 7}, {4.9, 9}, {5.1, 10}, {99.9, 12}, {365, 9},  // like 5
      {-355, 9},                                                                        // like 5
      {NotComputed, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(HouseOfPoint(c, r.X, PlaceBetweenCusps), r.House) << r.X;
}

TEST_F(Placement, BySignInterceptedSignHasNoHouse) {
  UsePlacementRule(1);
  struct Row {
    double X;
    uint8_t House;
  } rows[] = {
      {75, 0},                     // Gemini holds no cusp
      {65, 0},          {15, 1},   // Aries: cusp 1
      {165, 4},                    // Virgo holds cusp 4 only
      {45, 2},                     // Taurus holds cusps 2, 11 and 12: the lowest number
      {200, 7},         {375, 1},  // the unreduced point's sign 13 counts as Aries
      {NotComputed, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(HouseOfPoint(Chart, r.X, Mode), r.House) << r.X;
  UsePlacementRule(2);
  EXPECT_EQ(HouseOfPoint(Chart, 15, Mode), 0);
}

TEST_F(Placement, AnyCuspNotComputedPlacesNothing) {
  TChartRec c = QuadrantChart();
  c.Lon[0] = 300;  // Sun in house 7: a day chart
  EXPECT_TRUE(IsDayChart(c, Mode));
  c.Lon[Asc + 7] = NotComputed;
  EXPECT_FALSE(CuspsComputed(c));
  for (double x : {0.0, 100.0, 300.0}) EXPECT_EQ(HouseOfPoint(c, x, Mode), 0) << x;
  EXPECT_FALSE(IsDayChart(c, Mode));
}

TEST(IsDayChart, SunAboveTheHorizon) {
  TChartRec c = QuadrantChart();
  struct Row {
    double Sun;
    bool Day;
  } rows[] = {{100, false}, {280, false}, {281, true}, {5, true}, {99, true}, {101, false}};
  for (const Row& r : rows) {
    c.Lon[0] = r.Sun;
    EXPECT_EQ(IsDayChart(c, PlaceBetweenCusps), r.Day) << r.Sun;
  }
}

TEST_F(Placement, RulersFollowTheSignsOnTheCusps) {
  Chart.ObjectFlags[Sun] = 1;
  Chart.Lon[Sun] = 20;
  CalcHousePlacements(Chart, Mode);
  TObjectSet pluto{};
  pluto.Include(Pluto);
  EXPECT_EQ(Chart.CuspRulers[4], pluto) << "Scorpio on cusp 5";
  TObjectSet plutoHouses{}, venusHouses{}, marsHouses{};
  for (int h : {5, 8}) plutoHouses.Include(h);
  EXPECT_EQ(Chart.RuledHouses[Pluto], plutoHouses);
  // Venus rules Taurus (cusps 2, 11, 12) and Libra (cusp 7); Mars Aries (cusp 1) only.
  for (int h : {2, 7, 11, 12}) venusHouses.Include(h);
  marsHouses.Include(1);
  EXPECT_EQ(Chart.RuledHouses[Venus], venusHouses);
  EXPECT_EQ(Chart.RuledHouses[Mars], marsHouses);
  EXPECT_EQ(Chart.House[Sun], 1);
  EXPECT_EQ(Chart.House[Asc], 1);
}

TEST_F(Placement, UnselectedCuspsOnlyEmptyTheRulers) {
  Chart.ObjectFlags[Sun] = 1;
  Chart.Lon[Sun] = 20;
  CalcHousePlacements(Chart, Mode);
  ASSERT_FALSE(Chart.RuledHouses[Pluto].Empty());
  Chart.ObjectFlags[Asc + 3] = 0;
  Chart.House[Sun] = 7;
  Chart.Lon[Sun] = 100;
  CalcHousePlacements(Chart, Mode);
  EXPECT_EQ(Chart.House[Sun], 7) << "placements keep their previous values";
  for (const TObjectSet& s : Chart.CuspRulers) EXPECT_TRUE(s.Empty());
  for (const TObjectSet& s : Chart.RuledHouses) EXPECT_TRUE(s.Empty());
}

TEST_F(Placement, ObjectsThatAreOffOrNotComputed) {
  Chart.House[2] = 5;        // Mercury is off: its entry stays
  Chart.ObjectFlags[1] = 1;  // the Moon is on but failed
  Chart.Lon[1] = NotComputed;
  Chart.House[1] = 3;
  CalcHousePlacements(Chart, Mode);
  EXPECT_EQ(Chart.House[2], 5);
  EXPECT_EQ(Chart.House[1], 0);
}

TEST(HouseSignRulers, CuspNotComputedOrNoHouse) {
  TObjectBlock lon{};
  for (int i = 0; i < 12; ++i) lon[Asc + i] = Cusps[i];
  TObjectSet out{};
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Contains(Pluto));
  lon[Asc + 4] = NotComputed;
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Empty());
  lon[Asc + 4] = -360.0;  // reduces to 360, which is Aries
  HouseSignRulers(5, lon, out);
  EXPECT_TRUE(out.Contains(Mars));
  for (uint8_t h : {0, 13, 255}) {
    out.Include(1);
    HouseSignRulers(h, lon, out);
    EXPECT_TRUE(out.Empty()) << int(h);
  }
}

TEST_F(Placement, CuspsSelectedNeedsAllTwelve) {
  EXPECT_TRUE(CuspsSelected(Chart));
  Chart.ObjectFlags[Asc + 11] = 9;
  EXPECT_TRUE(CuspsSelected(Chart));
  Chart.ObjectFlags[Asc + 11] = 0;
  EXPECT_FALSE(CuspsSelected(Chart));
}

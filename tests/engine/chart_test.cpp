#include "engine/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/lunations.h"
#include "engine/placement.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

// A birth in Moscow, 14 July 1985, 14:30 local time, zone +3.
TBirthData Moscow() {
  TBirthData b;
  b.Year = 1985;
  b.Month = 7;
  b.Day = 14;
  b.Time = 14.30;
  b.Zone = 3.00;
  b.TownName = "Moscow";
  b.Latitude = 55.45;
  b.Longitude = 37.37;
  return b;
}

// The web road's selection: the ten bodies and the twelve cusps.
TChartRec WebChart(const TBirthData& birth = Moscow()) {
  TChartRec c;
  c.Birth = birth;
  c.PersonName = "Test";
  for (int i = 0; i <= 9; ++i) c.ObjectFlags[i] = 1;
  for (int i = ocAsc; i <= ocCusp12; ++i) c.ObjectFlags[i] = 1;
  return c;
}

template <std::size_t N>
bool AllNotComputed(const std::array<double, N>& block) {
  for (double v : block)
    if (v != NotComputed) return false;
  return true;
}

// Field-by-field equality of two records, exact.
void ExpectSameRecord(const TChartRec& a, const TChartRec& b) {
  EXPECT_EQ(a.T, b.T);
  EXPECT_EQ(a.Birth.Year, b.Birth.Year);
  EXPECT_EQ(a.Birth.Month, b.Birth.Month);
  EXPECT_EQ(a.Birth.Day, b.Birth.Day);
  EXPECT_EQ(a.Birth.Time, b.Birth.Time);
  EXPECT_EQ(a.ObjectFlags, b.ObjectFlags);
  EXPECT_EQ(a.Lon, b.Lon);
  EXPECT_EQ(a.LonNext, b.LonNext);
  EXPECT_EQ(a.HelioLon, b.HelioLon);
  EXPECT_EQ(a.SidLon, b.SidLon);
  EXPECT_EQ(a.SidLonNext, b.SidLonNext);
  EXPECT_EQ(a.NodeLon, b.NodeLon);
  EXPECT_EQ(a.NodeLonNext, b.NodeLonNext);
  EXPECT_EQ(a.EqDeclLon, b.EqDeclLon);
  EXPECT_EQ(a.EqDeclLonNext, b.EqDeclLonNext);
  EXPECT_EQ(a.Decl, b.Decl);
  EXPECT_EQ(a.DeclNext, b.DeclNext);
  EXPECT_EQ(a.Lat, b.Lat);
  EXPECT_EQ(a.RA, b.RA);
  EXPECT_EQ(a.Dist, b.Dist);
  EXPECT_EQ(a.HelioLat, b.HelioLat);
  EXPECT_EQ(a.HelioDist, b.HelioDist);
  EXPECT_EQ(a.Mundane, b.Mundane);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.Altitude, b.Altitude);
  EXPECT_EQ(a.Phase, b.Phase);
  EXPECT_EQ(a.PhaseNext, b.PhaseNext);
  EXPECT_EQ(a.TopoMoonLon, b.TopoMoonLon);
  EXPECT_EQ(a.TopoMoonLat, b.TopoMoonLat);
  EXPECT_EQ(a.NegAyanamsa, b.NegAyanamsa);
  EXPECT_EQ(a.PrevEclipseT, b.PrevEclipseT);
  EXPECT_EQ(a.NextEclipseT, b.NextEclipseT);
}

double ArcDiff(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(CalcChart, DateModes) {
  // Mode 0 derives T from the birth data and leaves them alone.
  TChartRec c = WebChart();
  c.T = 123.0;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_DOUBLE_EQ(c.T, ChartMomentCent(Moscow()));
  EXPECT_EQ(c.Birth.Year, 1985);
  EXPECT_EQ(c.Birth.Time, 14.30);

  // Mode 1 writes the local date and clock time of T and keeps T.
  TChartRec d = WebChart();
  d.Birth.Year = 2000;
  d.Birth.Month = d.Birth.Day = 1;
  d.Birth.Time = 0;
  d.T = c.T;
  CalcChart(d, TDateMode::FromMoment, TSpeedPass::OnePass);
  EXPECT_EQ(d.T, c.T);
  EXPECT_EQ(d.Birth.Year, 1985);
  EXPECT_EQ(d.Birth.Month, 7);
  EXPECT_EQ(d.Birth.Day, 14);
  EXPECT_NEAR(d.Birth.Time, 14.30, 1e-4);
  EXPECT_EQ(d.Lon, c.Lon);

  // Any other mode uses both as they stand.
  TChartRec e = WebChart();
  e.T = c.T + 1.0;
  CalcChart(e, static_cast<TDateMode>(7), TSpeedPass::OnePass);
  EXPECT_EQ(e.T, c.T + 1.0);
  EXPECT_EQ(e.Birth.Year, 1985);
  EXPECT_NE(e.Lon[0], c.Lon[0]);
}

TEST(CalcChart, UnknownSpeedModeChangesNothing) {
  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  const TChartRec before = c;
  c.T = 0.3;  // would be recomputed by any real pass
  TChartRec expected = before;
  expected.T = 0.3;
  CalcChart(c, TDateMode::FromBirthData, static_cast<TSpeedPass>(2));
  ExpectSameRecord(c, expected);
}

TEST(CalcChart, OnePassLeavesNoNextStep) {
  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_TRUE(AllNotComputed(c.LonNext));
  EXPECT_TRUE(AllNotComputed(c.SidLonNext));
  EXPECT_TRUE(AllNotComputed(c.NodeLonNext));
  EXPECT_TRUE(AllNotComputed(c.EqDeclLonNext));
  EXPECT_TRUE(AllNotComputed(c.DeclNext));
  EXPECT_TRUE(AllNotComputed(c.PhaseNext));
  EXPECT_TRUE(AllNotComputed(c.Speed));
}

TEST(CalcChart, SpeedPass) {
  TChartRec c = WebChart();
  c.ObjectFlags[ocPluto] = 0;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  EXPECT_DOUBLE_EQ(c.T, ChartMomentCent(Moscow()));  // the record ends at the moment itself
  EXPECT_EQ(c.Speed[ocPluto], NotComputed);
  EXPECT_EQ(c.LonNext[ocPluto], NotComputed);
  // Mid-July: the Sun moves about 0.955 degrees a day, the Moon 11.8 to 15.4.
  EXPECT_NEAR(c.Speed[ocSun], 0.955, 0.01);
  EXPECT_GT(c.Speed[ocMoon], 11.7);
  EXPECT_LT(c.Speed[ocMoon], 15.5);
  for (int body = 0; body <= 8; ++body) {
    ASSERT_NE(c.Speed[body], NotComputed) << body;
    // The next longitude lies one step along the speed.
    EXPECT_NEAR(ArcDiff(c.LonNext[body], c.Lon[body]), c.Speed[body] * SpeedStep / DaysToCent, 1e-9) << body;
    EXPECT_NE(c.DeclNext[body], NotComputed);
    EXPECT_NE(c.EqDeclLonNext[body], NotComputed);
  }
  EXPECT_NE(c.LonNext[ocMC], c.Lon[ocMC]);  // cusps move about 10 arc minutes in 40 s
  EXPECT_NE(c.SidLonNext[ocAsc], NotComputed);
  EXPECT_NE(c.NodeLonNext[ocMoon], NotComputed);
}

// Retrograde motion comes out negative: Mercury turned back in late July 1985 and direct again
// about 21 August; on the 10th it moved back by about 0.8 degrees a day.
TEST(CalcChart, RetrogradeIsNegative) {
  TBirthData b = Moscow();
  b.Month = 8;
  b.Day = 10;
  TChartRec c = WebChart(b);
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  EXPECT_LT(c.Speed[ocMercury], -0.3);
  EXPECT_GT(c.Speed[ocVenus], 0.0);
}

TEST(CalcChart, SpeedPassInDateModeOne) {
  TChartRec a = WebChart();
  CalcChart(a, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  TChartRec b = WebChart();
  b.T = a.T;
  b.Birth.Day = 1;
  CalcChart(b, TDateMode::FromMoment, TSpeedPass::WithSpeeds);
  EXPECT_EQ(b.T, a.T);
  EXPECT_EQ(b.Birth.Day, 14);
  for (int body = 0; body <= 9; ++body) EXPECT_NEAR(b.Speed[body], a.Speed[body], 1e-9);
}

// The speed pass of the web chart at moment T, checked against one pass at T: the positions must
// be that pass's own.
TChartRec SpeedPassMatchingOnePass(double T) {
  TChartRec withSpeeds = WebChart();
  withSpeeds.T = T;
  CalcChart(withSpeeds, TDateMode::FromMoment, TSpeedPass::WithSpeeds);
  TChartRec onePass = WebChart();
  onePass.T = T;
  CalcChart(onePass, TDateMode::FromMoment, TSpeedPass::OnePass);
  EXPECT_EQ(withSpeeds.Lon, onePass.Lon) << T;
  EXPECT_EQ(withSpeeds.Decl, onePass.Decl) << T;
  EXPECT_EQ(withSpeeds.RA, onePass.RA) << T;
  EXPECT_EQ(withSpeeds.SidLon, onePass.SidLon) << T;
  return withSpeeds;
}

// A second after the speed pass's first moment Delta T leaves its table for the polynomial (1980
// July 2, 03:00 UT, 21.6 s higher): the pass keeps the Delta T of the chart's own moment, so the
// positions are those of one pass at that moment and the Moon's speed is its usual rate.
TEST(CalcChart, SpeedPassAcrossADeltaTSeamKeepsThePositionsOfOnePass) {
  for (double T : {0.805 - SecToCent, ChartMomentCent(Moscow())}) {
    const TChartRec c = SpeedPassMatchingOnePass(T);
    EXPECT_GT(c.Speed[ocMoon], 11.7) << T;
    EXPECT_LT(c.Speed[ocMoon], 15.5) << T;
  }
}

// Uranus and Neptune change theory at dynamical moment -3 (1599 December 29, 12:00; 48 s earlier in
// UT), where the two theories differ by 13 and 41 arc seconds. A speed pass starting up to
// 40 s before the change keeps the theory of its chart's own moment in both passes: the positions
// are those of one pass and the speeds the planets' own slow retrograde motion (about -0.006 and
// -0.016 degrees a day), not a jump of several degrees a day.
TEST(CalcChart, SpeedPassAcrossTheOlderOuterTheoryKeepsThePositionsOfOnePass) {
  const double change = -3 - DeltaT(-3);
  for (double seconds : {-39.0, -20.0, -1.0, 1.0}) {
    const TChartRec c = SpeedPassMatchingOnePass(change + seconds * SecToCent);
    for (int body : {ocUranus, ocNeptune}) {
      EXPECT_LT(c.Speed[body], 0) << seconds << " s, body " << body;  // both retrograde then
      EXPECT_GT(c.Speed[body], -0.1) << seconds << " s, body " << body;
    }
  }
}

TEST(RecalcChart, KeepsWhatTheSpeedPassLeftBeyondLongitudes) {
  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  const TChartRec withSpeeds = c;
  RecalcChart(c, TDateMode::FromBirthData, Settings());
  EXPECT_TRUE(AllNotComputed(c.LonNext));
  EXPECT_TRUE(AllNotComputed(c.SidLonNext));
  EXPECT_TRUE(AllNotComputed(c.NodeLonNext));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c.DeclNext[i], NotComputed);
  for (int i = 10; i < 40; ++i) EXPECT_EQ(c.DeclNext[i], withSpeeds.DeclNext[i]);
  EXPECT_EQ(c.EqDeclLonNext, withSpeeds.EqDeclLonNext);
  EXPECT_EQ(c.PhaseNext, withSpeeds.PhaseNext);
  EXPECT_EQ(c.Lon, withSpeeds.Lon);
  EXPECT_TRUE(AllNotComputed(c.Speed));  // a pass clears the speeds
}

TEST(ComputeChart, SelectionAndNeverComputedObjects) {
  TChartRec c = WebChart();
  for (int i = 10; i <= 14; ++i) c.ObjectFlags[i] = 1;
  c.ObjectFlags[ocFortune] = 1;  // formed from the ascendant and the Moon
  c.ObjectFlags[ocMoon] = 0;
  c.ObjectFlags[ocAsc] = 0;
  auto expected = c.ObjectFlags;
  for (int i = 10; i <= 14; ++i) expected[i] = 0;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_EQ(c.ObjectFlags, expected);  // the implied selections vanish again
  for (int i = 10; i <= 14; ++i) EXPECT_EQ(c.Lon[i], NotComputed);
  EXPECT_NE(c.Lon[ocFortune], NotComputed);
  EXPECT_NE(c.Lon[ocAsc], NotComputed);
  // The eclipses and the prenatal new moon only when selected.
  EXPECT_EQ(c.PrevEclipseT, NotComputed);
  EXPECT_EQ(c.NextEclipseT, NotComputed);
  for (int i : {ocEclipsePrev, ocEclipseNext, ocNewMoon}) EXPECT_EQ(c.Lon[i], NotComputed);
}

// A point selected alone pulls in what it is formed from, for this computation only: the pulled-in
// objects get their longitudes but, being off once the flags are back, no speed, altitude, point
// declination or equal-declination longitude of their own.
TEST(ComputeChart, ImpliedSelections) {
  struct Case {
    int Point;
    std::vector<int> Implied, NotImplied;
  };
  const Case cases[] = {
      {ocFortune, {ocMoon, ocAsc}, {ocMercury, ocMars, ocSaturn}},
      {ocSaturnPoint, {ocMars, ocSaturn, ocAsc}, {ocMercury, ocJupiter}},
      {ocNorthNode, {2, 3, 4, 5, 6, 7, 8, 9}, {ocAsc, ocMC}},
  };
  for (const Case& k : cases) {
    TChartRec c;
    c.Birth = Moscow();
    c.ObjectFlags[k.Point] = 1;
    const auto flags = c.ObjectFlags;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
    EXPECT_EQ(c.ObjectFlags, flags) << k.Point;
    EXPECT_NE(c.Lon[k.Point], NotComputed) << k.Point;
    for (int code : k.Implied) {
      EXPECT_NE(c.Lon[code], NotComputed) << k.Point << " pulls in " << code;
      EXPECT_LT(c.Lon[code], 360) << k.Point << " pulls in " << code;
      EXPECT_EQ(c.EqDeclLon[code], c.Lon[code]) << k.Point << " pulls in " << code;
      if (IsBody(code)) {
        EXPECT_EQ(c.Speed[code], NotComputed) << k.Point << " pulls in " << code;
        EXPECT_EQ(c.Altitude[code], NotComputed) << k.Point << " pulls in " << code;
      } else {
        EXPECT_EQ(c.Decl[code], NotComputed) << k.Point << " pulls in " << code;
      }
    }
    for (int code : k.NotImplied) EXPECT_EQ(c.Lon[code], NotComputed) << k.Point << " not " << code;
  }
}

// Every chart, the web road's included, carries the mundane positions and phases of its bodies; a
// body above the horizon stands between 180 and 360 in its diurnal circle, one below between 0 and
// 180. Unselected planets have neither.
TEST(ComputeChart, MundanePositionsAndPhasesInEveryChart) {
  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  for (int i = 0; i <= 9; ++i) {
    ASSERT_NE(c.Mundane[i], NotComputed) << i;
    ASSERT_NE(c.Altitude[i], NotComputed) << i;
    EXPECT_EQ(c.Altitude[i] > 0, c.Mundane[i] > 180 || c.Mundane[i] == 0) << i;
    ASSERT_NE(c.Phase[i], NotComputed) << i;
    EXPECT_GE(c.Phase[i], 0);
    EXPECT_LT(c.Phase[i], 360);
  }
  EXPECT_EQ(c.Phase[0], 0);
  // The speed pass hands on the phases of the moment 40 seconds later: the Moon gains some 20".
  EXPECT_NEAR(SignedArcDistance(c.Phase[1], c.PhaseNext[1]), 0.0056, 0.0015);
  for (int i = 2; i <= 9; ++i) EXPECT_LT(std::fabs(SignedArcDistance(c.Phase[i], c.PhaseNext[i])), 0.001) << i;

  TChartRec sunOnly;
  sunOnly.Birth = Moscow();
  sunOnly.ObjectFlags[ocSun] = 1;
  CalcChart(sunOnly, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_EQ(sunOnly.Mundane[0], c.Mundane[0]);
  EXPECT_EQ(sunOnly.Mundane[1], c.Mundane[1]);  // the Moon is computed in every chart
  EXPECT_EQ(sunOnly.Phase[1], c.Phase[1]);
  for (int i = 2; i <= 9; ++i) {
    EXPECT_EQ(sunOnly.Mundane[i], NotComputed) << i;
    EXPECT_EQ(sunOnly.Phase[i], NotComputed) << i;
  }
}

// Objects 15 to 17 are searched for only when selected; the eclipse search follows the settings,
// and either of the two eclipse objects brings both moments.
TEST(ComputeChart, PrenatalNewMoonAndEclipsesWhenSelected) {
  TChartRec c = WebChart();
  c.ObjectFlags[ocNewMoon] = 1;
  c.ObjectFlags[ocEclipseNext] = 1;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  double newMoonT;
  EXPECT_EQ(c.Lon[ocNewMoon], PrenatalNewMoon(c.T, newMoonT, TSettings{}));
  EXPECT_LT(newMoonT, c.T);
  const TEclipses e = FindEclipses(c.T, ChartLatitude(c.Birth), ChartLongitude(c.Birth), TSettings{});
  EXPECT_EQ(c.PrevEclipseT, e.PrevT);
  EXPECT_EQ(c.NextEclipseT, e.NextT);
  EXPECT_EQ(c.Lon[ocEclipsePrev], e.PrevMoonLon);
  EXPECT_EQ(c.Lon[ocEclipseNext], e.NextMoonLon);
  EXPECT_LE(c.PrevEclipseT, c.T);
  EXPECT_GE(c.NextEclipseT, c.T);

  TSettings s;
  s.EclipseMode = EclipseSeenAtBirthplace;
  {
    TChartRec l = c;
    CalcChart(l, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
    const TEclipses le = FindEclipses(l.T, ChartLatitude(l.Birth), ChartLongitude(l.Birth), s);
    EXPECT_EQ(l.PrevEclipseT, le.PrevT);
    EXPECT_EQ(l.NextEclipseT, le.NextT);
    EXPECT_NE(l.PrevEclipseT, c.PrevEclipseT);
  }
  s.EclipseMode = 2;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
  EXPECT_EQ(c.PrevEclipseT, NotComputed);
  EXPECT_EQ(c.NextEclipseT, NotComputed);
  EXPECT_EQ(c.Lon[ocEclipsePrev], NotComputed);
  EXPECT_EQ(c.Lon[ocEclipseNext], NotComputed);
  EXPECT_NE(c.Lon[ocNewMoon], NotComputed);
}

TEST(ComputeChart, NodeAndMoonPointsInEveryChart) {
  TChartRec c;
  c.Birth = Moscow();  // nothing selected
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  // The node is reduced selected or not; the White Moon only when selected.
  EXPECT_GE(c.Lon[ocNorthNode], 0);
  EXPECT_LT(c.Lon[ocNorthNode], 360);
  EXPECT_NEAR(c.Lon[ocSouthNode], ModReal(360, c.Lon[ocNorthNode] + 180), 1e-9);
  EXPECT_EQ(c.Lon[ocWhiteMoon], c.Lon[ocBlackMoon] + 180);
  EXPECT_NE(c.Lon[ocSun], NotComputed);
  EXPECT_NE(c.Lon[ocMoon], NotComputed);
  EXPECT_EQ(c.Lon[ocMercury], NotComputed);
  EXPECT_EQ(c.HelioLon[ocNorthNode], NotComputed);  // the mass centre needs every planet
  EXPECT_EQ(c.TopoMoonLon, NotComputed);

  // Selected, they are reduced.
  c.ObjectFlags[ocSouthNode] = c.ObjectFlags[ocWhiteMoon] = 1;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_LT(c.Lon[ocSouthNode], 360);
  EXPECT_LT(c.Lon[ocWhiteMoon], 360);
  EXPECT_NEAR(std::fabs(ArcDiff(c.Lon[ocSouthNode], c.Lon[ocNorthNode])), 180, 1e-9);
}

TEST(ComputeChart, MeanAndTrueNode) {
  TSettings s;
  s.NodeMode = 1;
  TChartRec mean = WebChart(), trueNode = WebChart();
  CalcChart(mean, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
  CalcChart(trueNode, TDateMode::FromBirthData, TSpeedPass::OnePass);
  const double p = mean.T - 1.0000000127;
  const double want =
      125.044555 - 1934.1361849 * p + 0.0020762 * p * p + p * p * p / 467410 - p * p * p * p / 60616000;
  EXPECT_NEAR(ArcDiff(mean.Lon[ocNorthNode], want), 0, 1e-9);
  const double dn = ArcDiff(trueNode.Lon[ocNorthNode], mean.Lon[ocNorthNode]);
  EXPECT_NE(dn, 0);
  EXPECT_LE(std::fabs(dn), 1.6);
}

// The true node (node mode 0) at three moments, worked out once outside the code in double
// precision from the node's formulas: the mean node's polynomial in P = T - 1.0000000127, less
// 1.6 sin(2D - 2F) with D and F at Q = T + Delta T (the system's Delta T), then reduced.
//   T          Delta T       mean node        sin(2D - 2F)   node
//   -3.5       109.399 s     8828.699252942   -0.059134982   188.793868912
//   0.5         29.000 s     1092.113190795   -0.070844342    12.226541742
//   1.20824    126.702745 s  -277.719849529    0.999999927    80.680150588
// The node is stored on the circle whether selected or not (the report's first chart leaves it
// unselected).
TEST(ComputeChart, TrueNodeAtFixedMoments) {
  struct Case {
    double T, North, South;
  };
  const Case cases[] = {
      {-3.5, 188.793868912, 8.793868912},      // 1550, far from the polynomial's epoch
      {0.5, 12.226541742, 192.226541742},      // 1950, Delta T from its table
      {1.20824, 80.680150588, 260.680150588},  // 2020, the periodic term at its full 1.6
  };
  for (const Case& k : cases) {
    for (std::int16_t flag : {0, 1}) {
      TChartRec c = WebChart();
      c.T = k.T;
      c.ObjectFlags[ocNorthNode] = c.ObjectFlags[ocSouthNode] = flag;
      CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass);
      EXPECT_NEAR(c.Lon[ocNorthNode], k.North, 1e-6) << k.T << " flag " << flag;
      EXPECT_NEAR(c.Lon[ocSouthNode], k.South, 1e-6) << k.T << " flag " << flag;
    }
  }
}

TEST(ComputeChart, LinearWhiteMoon) {
  TSettings s;
  s.WhiteMoonMode = 1;
  TChartRec c = WebChart();
  c.ObjectFlags[ocWhiteMoon] = 1;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
  const double days = (c.T - DateToCent(1800, 1, 1, 0)) / DaysToCent;
  EXPECT_NEAR(ArcDiff(c.Lon[ocWhiteMoon], 36.13333333333 + 0.1408138 * days), 0, 1e-7);
}

TEST(ComputeChart, FortuneByDayAndNight) {
  for (double time : {4.00, 14.30, 22.00}) {
    TBirthData b = Moscow();
    b.Time = time;
    TChartRec c = WebChart(b);
    c.ObjectFlags[ocFortune] = c.ObjectFlags[ocSaturnPoint] = 1;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
    const bool day = IsDayChart(c, Settings().HousePosMode);
    const double asc = c.Lon[ocAsc];
    const double fortune = day ? asc + c.Lon[1] - c.Lon[0] : asc - c.Lon[1] + c.Lon[0];
    const double saturn = day ? asc + c.Lon[4] - c.Lon[6] : asc - c.Lon[4] + c.Lon[6];
    EXPECT_NEAR(ArcDiff(c.Lon[ocFortune], fortune), 0, 1e-9) << time;
    EXPECT_NEAR(ArcDiff(c.Lon[ocSaturnPoint], saturn), 0, 1e-9) << time;
    // The Sun is above the horizon exactly in a day chart.
    EXPECT_EQ(c.Altitude[0] > 0, day) << time;
  }
}

TEST(ComputeChart, PointsStayUncomputedWithoutTheirParts) {
  struct Case {
    const char* What;
    THouseSystem HouseSystem;
    std::uint8_t NightMode;
  };
  // A house-system code beyond the table writes no cusps; an unknown formula mode computes nothing.
  const Case cases[] = {{"no cusps", static_cast<THouseSystem>(12), 1}, {"no formula", THouseSystem::Placidus, 2}};
  for (const Case& k : cases) {
    TSettings s;
    s.HouseSystem = k.HouseSystem;
    s.NightFormulaMode = k.NightMode;
    TChartRec c = WebChart();
    c.ObjectFlags[ocFortune] = c.ObjectFlags[ocSaturnPoint] = 1;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
    EXPECT_EQ(c.Lon[ocFortune], NotComputed) << k.What;
    EXPECT_EQ(c.Lon[ocSaturnPoint], NotComputed) << k.What;
    EXPECT_EQ(c.Decl[ocFortune], NotComputed) << k.What;
  }
}

TEST(ComputeChart, EastPointAndVertexNearTheEquator) {
  struct Case {
    double Latitude;  // packed
    bool Plain;       // latitude term dropped: the Vertex is opposite the East Point
  };
  // 0.0600 is 0.1 degree exactly: the term stays.
  const Case cases[] = {{0.0, true},      {0.0559, true},  {-0.0559, true}, {0.0600, false},
                        {-0.0600, false}, {0.0601, false}, {-0.0601, false}};
  for (const Case& k : cases) {
    TBirthData b = Moscow();
    b.Latitude = k.Latitude;
    TChartRec c = WebChart(b);
    c.ObjectFlags[ocEastPoint] = c.ObjectFlags[ocVertex] = 1;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
    const double d = std::fabs(ArcDiff(c.Lon[ocVertex], c.Lon[ocEastPoint] + 180));
    if (k.Plain)
      EXPECT_LT(d, 1e-9) << k.Latitude;
    else
      EXPECT_GT(d, 1.0) << k.Latitude;
    EXPECT_NE(c.Decl[ocEastPoint], NotComputed);
    EXPECT_NE(c.Decl[ocVertex], NotComputed);
  }
}

TEST(ComputeChart, DerivedLongitudeBlocks) {
  TChartRec c = WebChart();
  c.ObjectFlags[ocNorthNode] = 1;
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_NEAR(c.NegAyanamsa, -Ayanamsa(c.T, Settings().AyanamsaIndex), 0);
  for (int i = 0; i < ObjectCount; ++i) {
    if (c.Lon[i] == NotComputed) {
      EXPECT_EQ(c.SidLon[i], NotComputed) << i;
      EXPECT_EQ(c.NodeLon[i], NotComputed) << i;
      continue;
    }
    EXPECT_EQ(c.SidLon[i], c.Lon[i] + c.NegAyanamsa) << i;  // not reduced
    EXPECT_EQ(c.NodeLon[i], ModReal(360, c.Lon[i] - c.Lon[ocNorthNode])) << i;
  }
  // The mass centre of the Sun and planets, seen from the Sun.
  EXPECT_GE(c.HelioLon[ocNorthNode], 0);
  EXPECT_LT(c.HelioLon[ocNorthNode], 360);
  // The Earth's heliocentric longitude is opposite the Sun's geocentric one.
  EXPECT_NEAR(ArcDiff(c.HelioLon[ocSun], c.Lon[ocSun] + 180), 0, 1e-9);
  EXPECT_EQ(c.Dist[ocSun], c.HelioDist[ocSun]);
}

TEST(ComputeChart, HeliocentricCusps) {
  for (std::uint8_t mode : {0, 1, 2, 3}) {
    TSettings s;
    s.HelioCuspMode = mode;
    TChartRec c = WebChart();
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
    for (int i = ocAsc; i <= ocCusp12; ++i) {
      const double want = mode == 1 ? (i - ocAsc) * 30.0 : mode == 2 ? c.Lon[i] : NotComputed;
      EXPECT_EQ(c.HelioLon[i], want) << int(mode) << " " << i;
    }
  }
}

// A body's equal-declination longitude is the ecliptic point of the same declination; the Sun is on
// the ecliptic, so its own longitude comes back.
TEST(EqualDeclinationLongitude, TableAndTheSun) {
  const double T = 0.85;
  const double eps = TrueObliquity(T);
  struct Case {
    double Decl, Ra, Want, Tol;
  };
  const Case cases[] = {
      {0, 10, 0, 1e-9},
      {0, 100, 180, 1e-9},
      {0, 359, 0, 1e-9},
      {eps - 1e-6, 80, 90, 0.02},  // just inside the ecliptic's reach
      {-eps + 1e-6, 300, 270, 0.02},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(EqualDeclinationLongitude(k.Decl, k.Ra, T), k.Want, k.Tol) << k.Decl << " " << k.Ra;
  // Beyond the obliquity a declination is mirrored back: eps + 2 reads as eps - 2.
  EXPECT_NEAR(EqualDeclinationLongitude(eps + 2, 80, T), EqualDeclinationLongitude(eps - 2, 80, T), 1e-9);
  EXPECT_NEAR(EqualDeclinationLongitude(-eps - 2, 200, T), EqualDeclinationLongitude(-eps + 2, 200, T), 1e-9);
  // Round trip: the longitude found has the declination asked for.
  const double lon = EqualDeclinationLongitude(0.5 * eps, 45, T);
  EXPECT_NEAR(RadToDeg * std::asin(SinD(lon) * SinD(eps)), 0.5 * eps, 1e-9);

  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  EXPECT_NEAR(ArcDiff(c.EqDeclLon[ocSun], c.Lon[ocSun]), 0, 0.01);
  EXPECT_EQ(c.EqDeclLon[ocAsc], c.Lon[ocAsc]);  // not a body: a copy
}

TEST(ProserpineLongitude, ChangesOncePerDay) {
  const double morning = DateToCent(1985, 7, 14, 0.1), evening = DateToCent(1985, 7, 14, 23.9);
  EXPECT_EQ(ProserpineLongitude(morning), ProserpineLongitude(evening));
  const double next = ProserpineLongitude(DateToCent(1985, 7, 15, 0.1));
  EXPECT_NE(next, ProserpineLongitude(morning));
  // A day moves it by the linear rate plus at most the slope of the yearly wave.
  EXPECT_NEAR(next - ProserpineLongitude(morning), 0.0384 / 30.5, 0.35 * 0.523 / 30.5 + 1e-9);
}

TEST(ComputeChart, TopocentricMoon) {
  TChartRec c = WebChart();
  CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass);
  ASSERT_NE(c.TopoMoonLon, NotComputed);
  // The Moon's parallax is at most about a degree.
  EXPECT_GT(std::fabs(ArcDiff(c.TopoMoonLon, c.Lon[1])), 0);
  EXPECT_LT(std::fabs(ArcDiff(c.TopoMoonLon, c.Lon[1])), 1.1);

  TSettings s;
  s.TopocentricMode = 1;
  TChartRec t = WebChart();
  CalcChart(t, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
  EXPECT_EQ(t.TopoMoonLon, t.Lon[1]);
  EXPECT_NEAR(t.Lon[1], c.TopoMoonLon, 1e-9);
  EXPECT_NE(t.Lon[4], c.Lon[4]);  // planets too, by their tiny parallax
  EXPECT_NEAR(ArcDiff(t.Lon[4], c.Lon[4]), 0, 0.01);
}

// Every setting the computation reads comes from its argument, down to the leaves: the body
// positions, the houses and their polar rule, the placement rule, the ayanamsa, the picture point.
TEST(CalcChart, ReadsTheSettingsItIsGiven) {
  const auto chartUnder = [](const TSettings& s) {
    TChartRec c = WebChart();
    c.ObjectFlags[ocFortune] = c.ObjectFlags[ocPicture] = 1;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::OnePass, s);
    return c;
  };
  const TChartRec built = chartUnder(TSettings{});
  struct Row {
    const char* What;
    void (*Change)(TSettings&);
    bool (*Shows)(const TChartRec& built, const TChartRec& c);
  };
  const Row rows[] = {
      {"theories at T itself", [](TSettings& s) { s.DeltaTMode = 0; },
       [](const TChartRec& b, const TChartRec& c) { return c.Lon[ocMoon] != b.Lon[ocMoon]; }},
      {"true places", [](TSettings& s) { s.ApparentPositions = 0; },
       [](const TChartRec& b, const TChartRec& c) { return c.Lon[ocMars] != b.Lon[ocMars]; }},
      {"another ayanamsa", [](TSettings& s) { s.AyanamsaIndex = 2; },
       [](const TChartRec&, const TChartRec& c) { return c.NegAyanamsa == -Ayanamsa(c.T, 2); }},
      {"no placement rule: a night chart", [](TSettings& s) { s.HousePosMode = 2; },
       [](const TChartRec& b, const TChartRec& c) { return c.Lon[ocFortune] != b.Lon[ocFortune]; }},
      {"polar rule from 50 degrees", [](TSettings& s) { s.PolarLatitudeLimit = 50; },
       [](const TChartRec& b, const TChartRec& c) { return c.Lon[CuspObject(2)] != b.Lon[CuspObject(2)]; }},
      {"the Sun as the picture point", [](TSettings& s) { s.PictureFormula = std::string_view("\0", 1); },
       [](const TChartRec&, const TChartRec& c) { return c.Lon[ocPicture] == c.Lon[ocSun]; }},
  };
  for (const Row& r : rows) {
    TSettings s;
    r.Change(s);
    EXPECT_TRUE(r.Shows(built, chartUnder(s))) << r.What;
    EXPECT_FALSE(r.Shows(built, built)) << r.What << ": the built-in settings show it already";
  }
}

// Whatever year is typed, a chart ends and holds numbers or NotComputed, never a NaN.
TEST(CalcChart, AbsurdYearsEndWithoutNaN) {
  for (std::int32_t year : {-2147483647, -400000, -5000, 1, 3000, 100000, 2147483647}) {
    TBirthData b = Moscow();
    b.Year = year;
    TChartRec c = WebChart(b);
    for (int code : {ocNorthNode, ocFortune, ocEastPoint, ocVertex, ocProserpine}) c.ObjectFlags[code] = 1;
    CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
    auto finite = [&](const auto& block, const char* name) {
      for (std::size_t i = 0; i < block.size(); ++i)
        EXPECT_FALSE(std::isnan(block[i])) << name << "[" << i << "] in year " << year;
    };
    finite(c.Lon, "Lon");
    finite(c.LonNext, "LonNext");
    finite(c.Decl, "Decl");
    finite(c.EqDeclLon, "EqDeclLon");
    finite(c.SidLon, "SidLon");
    finite(c.NodeLon, "NodeLon");
    finite(c.HelioLon, "HelioLon");
    finite(c.Lat, "Lat");
    finite(c.RA, "RA");
    finite(c.Dist, "Dist");
    finite(c.Speed, "Speed");
    finite(c.Altitude, "Altitude");
    EXPECT_FALSE(std::isnan(c.TopoMoonLon)) << year;
  }
}

// Koch kept beyond the polar circle fails inside the computation: the error reaches the caller, the
// lock is free again and the selection is as it was given.
TEST(ChartBusy, ErrorInsideLeavesTheLockFree) {
  TSettings s;
  s.HouseSystem = THouseSystem::Koch;
  s.PolarHouseChoice = 2;
  TChartRec c = WebChart();
  c.Birth.Latitude = 80.0;
  c.ObjectFlags[ocFortune] = 1;
  c.ObjectFlags[ocMoon] = 0;
  const auto flags = c.ObjectFlags;
  EXPECT_THROW(CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds, s), ArithmeticError);
  EXPECT_EQ(c.ObjectFlags, flags);
  ASSERT_TRUE(ChartBusy.try_lock());
  ChartBusy.unlock();
  TChartRec next = WebChart();
  CalcChart(next, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  EXPECT_NE(next.Lon[ocAsc], NotComputed);
}

TEST(ChartBusy, ConcurrentChartsEqualSequentialOnes) {
  std::vector<TChartRec> charts;
  for (int i = 0; i < 12; ++i) {
    TBirthData b = Moscow();
    b.Year = 1900 + 15 * i;
    b.Month = 1 + i % 12;
    b.Latitude = -60 + 10.3 * i;
    charts.push_back(WebChart(b));
  }
  std::vector<TChartRec> sequential = charts;
  for (auto& c : sequential) CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);

  std::vector<TChartRec> a = charts, b = charts;
  std::thread ta([&] {
    for (int round = 0; round < 3; ++round)
      for (auto& c : a) CalcChart(c, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  });
  std::thread tb([&] {
    for (int round = 0; round < 3; ++round)
      for (auto it = b.rbegin(); it != b.rend(); ++it)
        CalcChart(*it, TDateMode::FromBirthData, TSpeedPass::WithSpeeds);
  });
  ta.join();
  tb.join();
  for (std::size_t i = 0; i < charts.size(); ++i) {
    ExpectSameRecord(a[i], sequential[i]);
    ExpectSameRecord(b[i], sequential[i]);
  }
}

}  // namespace

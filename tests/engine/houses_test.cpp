#include "engine/houses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/calendar.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

double AngleGap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::fmin(d, 360.0 - d);
}

// A chart born 1985-06-15 14:30 UT at the given packed latitude, 37 E; its moment and place are
// the arguments CalcHouses gets from the chart computation.
struct Birth {
  TChartRec Chart{};
  double T, LonEast, Lat;
  explicit Birth(double packedLat, double sunLon = 84.0) {
    Chart.Birth.Year = 1985;
    Chart.Birth.Month = 6;
    Chart.Birth.Day = 15;
    Chart.Birth.Time = 14.30;
    Chart.Birth.Latitude = packedLat;
    Chart.Birth.Longitude = 37.0;
    Chart.Lon[0] = sunLon;
    T = ChartMomentCent(Chart.Birth);
    LonEast = ChartLongitude(Chart.Birth);
    Lat = ChartLatitude(Chart.Birth);
  }
};

// The tests name house systems by their codes 0..11, as the setting stores them.
class Houses : public ::testing::Test {
 protected:
  // Changes the settings for the rest of the test.
  template <class Change>
  void Set(Change change) {
    change(Settings);
  }
  void UseSystem(uint8_t code) { Settings.HouseSystem = static_cast<THouseSystem>(code); }
  THouseCusps Cusps(uint8_t code, const Birth& b) {
    UseSystem(code);
    THouseCusps c{};
    CalcHouses(b.Chart, c, b.T, b.LonEast, b.Lat, Settings);
    return c;
  }
  int Effective(uint8_t code, double lat) const {
    return static_cast<int>(EffectiveHouseSystem(static_cast<THouseSystem>(code), lat, Settings));
  }
  TSettings Settings;
};

double Midheaven(const Birth& b) {
  const double ramc = 15.0 * SiderealTime(b.T, b.LonEast);
  return ArcTan2Deg360(SinD(ramc), CosD(ramc) * CosD(TrueObliquity(b.T)));
}

}  // namespace

TEST_F(Houses, PolarRuleStartsStrictlyAboveSixtySixDegrees) {
  struct Row {
    double PackedLat;
    bool Swapped;
  } rows[] = {{66.0, false}, {66.0001, true}, {-66.0, false}, {-66.0001, true}, {65.5959, false}, {80.0, true}};
  for (const Row& r : rows) {
    const Birth b(r.PackedLat);
    const THouseCusps byDay = Cusps(9, b);
    for (uint8_t s = 0; s <= 4; ++s) {
      EXPECT_EQ(Effective(s, b.Lat), r.Swapped ? 9 : s) << r.PackedLat;
      if (s == 4 && std::fabs(b.Lat) > 66.56) continue;  // Koch would not have a solution
      EXPECT_EQ(Cusps(s, b) == byDay, r.Swapped) << "system " << int(s) << " at " << r.PackedLat;
      EXPECT_EQ(static_cast<int>(Settings.HouseSystem), s) << "the substitution must not change the setting";
    }
  }
}

TEST_F(Houses, SystemsFiveToElevenAreNeverSwapped) {
  for (double packedLat : {66.0001, 75.0, -89.5959, 90.0}) {
    const Birth b(packedLat);
    for (uint8_t s = 5; s <= 11; ++s) EXPECT_EQ(Effective(s, b.Lat), s) << packedLat;
  }
}

TEST_F(Houses, OtherPolarChoiceKeepsTheSystemAndFailsWhereItHasNoSolution) {
  Set([](TSettings& s) { s.PolarHouseChoice = 1; });
  EXPECT_EQ(Effective(2, 70.0), 9);
  Set([](TSettings& s) { s.PolarHouseChoice = 2; });
  EXPECT_EQ(Effective(2, 70.0), 2);
  Birth b(80.0);
  // RAMC 90: the midheaven's ascensional difference has no arcsine at this latitude.
  b.LonEast = 90.0 - 15.0 * SiderealTime(b.T, 0.0);
  const THouseCusps regio = Cusps(2, b);
  EXPECT_NE(regio, Cusps(9, b));
  EXPECT_NEAR(regio[9], Midheaven(b), 1e-9);
  EXPECT_THROW(Cusps(4, b), ArithmeticError);
  // Placidus finds roots that are no semi-arcs here, but its search ends.
  const THouseCusps placidus = Cusps(1, b);
  EXPECT_NEAR(placidus[9], Midheaven(b), 1e-9);
  for (double c : placidus) EXPECT_TRUE(std::isfinite(c));
}

TEST_F(Houses, QuadrantSystemsAgreeAtTheEquator) {
  const Birth b(0.0);
  const THouseCusps regio = Cusps(2, b);
  for (uint8_t s : {0, 1, 3, 4})
    for (int k = 0; k < 12; ++k)
      // Placidus lands on the lower end of its root bracket.
      EXPECT_LT(AngleGap(Cusps(s, b)[k], regio[k]), s == 1 ? 1e-3 : 1e-9) << int(s) << " " << k;
}

TEST_F(Houses, MidheavenAndAscendantWhereTheSystemsPutThem) {
  for (double packedLat : {-45.3, 12.0, 51.3, 65.5959}) {
    const Birth b(packedLat);
    const double mc = Midheaven(b);
    for (uint8_t s : {1, 2, 3, 4}) EXPECT_LT(AngleGap(Cusps(s, b)[9], mc), 1e-9) << int(s);
    EXPECT_GT(AngleGap(Cusps(10, b)[9], mc), 0.01) << "Morinus cusp 10 is no midheaven";
    const THouseCusps topo = Cusps(0, b), equal = Cusps(5, b), placidus = Cusps(1, b);
    EXPECT_LT(AngleGap(topo[0], equal[0]), 1e-9) << "topocentric cusp 1 is the ascendant";
    EXPECT_LT(AngleGap(topo[3], mc + 180.0), 1e-9) << "topocentric cusp 4 is the lower meridian";
    EXPECT_LT(AngleGap(placidus[0], equal[0]), 1e-3);
  }
}

TEST_F(Houses, WhichSystemsReduceTheirCusps) {
  const Birth b(48.5, 350.0);
  for (uint8_t s : {6, 8, 9})
    for (double c : Cusps(s, b)) {
      EXPECT_GE(c, 0.0) << int(s);
      EXPECT_LT(c, 360.0) << int(s);
    }
  const THouseCusps solar = Cusps(7, b);
  EXPECT_EQ(solar[0], 350.0);
  EXPECT_EQ(solar[1], 380.0);
  EXPECT_EQ(solar[11], 680.0);
  // Topocentric cusps 7..12 and Placidus cusps 1..6 are their opposites plus 180, unreduced.
  const THouseCusps topo = Cusps(0, b), placidus = Cusps(1, b);
  bool beyond = false;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(topo[k + 6], topo[k] + 180.0) << k;
    EXPECT_EQ(placidus[k], placidus[k + 6] + 180.0) << k;
    beyond = beyond || topo[k + 6] >= 360.0 || placidus[k] >= 360.0;
  }
  EXPECT_TRUE(beyond);
}

TEST_F(Houses, WholeSignsStartAtTheAscendantsSign) {
  // Put the ascendant at 29.9 degrees on the equator: RAMC + 90 is then the point's right ascension.
  const Birth b(0.0);
  const double eps = TrueObliquity(b.T);
  const double ramc = ArcTan2Deg360(SinD(29.9) * CosD(eps), CosD(29.9)) - 90.0;
  const double lonEast = ramc - 15.0 * SiderealTime(b.T, 0.0);
  UseSystem(5);
  THouseCusps equal{}, whole{};
  CalcHouses(b.Chart, equal, b.T, lonEast, 0.0, Settings);
  UseSystem(11);
  CalcHouses(b.Chart, whole, b.T, lonEast, 0.0, Settings);
  EXPECT_NEAR(equal[0], 29.9, 1e-9);
  EXPECT_EQ(whole[0], 0.0);
  EXPECT_EQ(whole[1], 30.0);
  EXPECT_EQ(whole[11], 330.0);
}

TEST_F(Houses, EastPointSystemsFollowTheChartNotTheArguments) {
  const Birth b(40.0);
  UseSystem(8);
  THouseCusps a{}, shifted{};
  CalcHouses(b.Chart, a, b.T, b.LonEast, b.Lat, Settings);
  CalcHouses(b.Chart, shifted, b.T, b.LonEast + 50.0, b.Lat, Settings);
  EXPECT_EQ(a, shifted);
  UseSystem(9);
  THouseCusps day{};
  CalcHouses(b.Chart, day, b.T, b.LonEast + 50.0, b.Lat, Settings);
  EXPECT_NEAR(day[0], a[0], 1e-12) << "the first moment is the chart's own";
  THouseCusps dayHere{};
  CalcHouses(b.Chart, dayHere, b.T, b.LonEast, b.Lat, Settings);
  EXPECT_EQ(day, dayHere);
}

TEST_F(Houses, UnknownSystemWritesNothing) {
  const Birth b(40.0);
  THouseCusps c;
  c.fill(-7.0);
  UseSystem(12);
  CalcHouses(b.Chart, c, b.T, b.LonEast, b.Lat, Settings);
  for (double v : c) EXPECT_EQ(v, -7.0);
}

TEST(PlacidusRoot, BracketsTheSemiArc) {
  // At the equator k = 0 and the root is 90 degrees.
  const double x = PlacidusRoot(0.0, 123.0, 1.0 / 3, 0.0);
  EXPECT_LE(x, 90.0);
  EXPECT_GT(x, 90.0 - 1e-3);
  for (double k : {-0.95, -0.4, 0.3, 0.9})
    for (double f : {-1.0, -2.0 / 3, -1.0 / 3, 1.0 / 3, 2.0 / 3})
      for (double ramc : {10.0, 100.0, 250.0}) {
        const double r = PlacidusRoot(0.0, ramc, f, k);
        auto g = [&](double v) { return k * SinD(f * v + ramc) + CosD(v); };
        EXPECT_LE(g(r) * g(r + 1e-3), 0.0) << k << " " << f << " " << ramc;
        EXPECT_GT(r, 0.0);
        EXPECT_LT(r, 180.0);
      }
}

// The search stepped from 0 by tens with no shortcut; PlacidusRoot must land on the very same bits,
// also for |k| just around cos(10 j degrees), where the first steps are no longer sure to be positive.
static double PlainPlacidusRoot(double ramc, double f, double k) {
  auto g = [=](double v) { return k * SinD(f * v + ramc) + CosD(v); };
  double x = 0.0, step = 10.0, e = 1.0, g1 = g(x);
  while (e > 0 || step > 0.0005) {
    if (!(x <= 1080.0)) throw ArithmeticError("no root");
    const double g2 = g(x + step);
    e = g1 * g2;
    x += step;
    if (e < 0) {
      x -= step;
      step /= 2;
      g1 = g(x);
    } else {
      g1 = g2;
    }
  }
  return x;
}

TEST(PlacidusRoot, SameBracketAsPlainStepping) {
  std::vector<double> ks = {0.0, 1e-300, 0.2, 0.45, 0.7, 0.999, 1.0};
  for (int j = 1; j <= 8; ++j)
    for (double d : {-2e-9, -5e-10, 0.0, 5e-10, 2e-9}) ks.push_back(CosD(10.0 * j) + d);
  int compared = 0;
  for (double k0 : ks)
    for (double k : {k0, -k0})
      for (double f : {-1.0, -2.0 / 3, -1.0 / 3, 1.0 / 3, 2.0 / 3}) {
        // Besides a sweep, the sidereal angles that put k sin(...) at -|k| on a ten-degree point.
        std::vector<double> ramcs;
        for (double ramc = 0.0; ramc < 360.0; ramc += 7.5) ramcs.push_back(ramc);
        for (int j = 1; j <= 8; ++j) ramcs.push_back((k > 0 ? 270.0 : 90.0) - f * 10.0 * j);
        // From an absurd birthplace: angles beyond any range a cheap sine could reduce.
        for (double far : {1e5, -3.3e7, 1e300}) ramcs.push_back(far);
        for (double ramc : ramcs) {
          double want;
          try {
            want = PlainPlacidusRoot(ramc, f, k);
          } catch (const ArithmeticError&) {
            EXPECT_THROW(PlacidusRoot(0.0, ramc, f, k), ArithmeticError) << k << " " << f << " " << ramc;
            continue;
          }
          EXPECT_EQ(PlacidusRoot(0.0, ramc, f, k), want) << k << " " << f << " " << ramc;
          ++compared;
        }
      }
  EXPECT_GT(compared, 5000);
}

// The Placidus search trusts the sign of this sine wherever it lies 1e-12 from zero; its error must
// stay far below that over every argument the search can form (beyond 28 radians in either sense).
TEST(SineForSign, WithinItsBoundOfTheLibrary) {
  double worst = 0;
  for (double r = -1000.0; r <= 1000.0; r += 0.0123457) {
    for (int turns : {0, 1}) {
      const double want = turns == 0 ? std::sin(r) : std::cos(r);
      worst = std::max(worst, std::fabs(SineForSign(r, turns) - want));
    }
    EXPECT_EQ(SineForSign(r, 2), -SineForSign(r, 0));
  }
  EXPECT_LT(worst, 1e-14);
}

TEST(PlacidusRoot, NoRootEndsWithAnError) {
  // 2 sin(90) + cos x never changes sign.
  EXPECT_THROW(PlacidusRoot(0.0, 90.0, 0.0, 2.0), ArithmeticError);
  EXPECT_THROW(PlacidusRoot(0.0, 90.0, 0.0, std::nan("")), ArithmeticError);
}

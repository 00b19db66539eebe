// The house systems against the reference library's house routine, fed our own RAMC and
// obliquity, over a fixed-seed sweep of dates 1600-2100 and latitudes up to 66 degrees.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/settings.h"
#include "engine/transforms.h"

namespace {

double AngleGap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return std::fmin(d, 360.0 - d);
}

// Packed D.MMSS from whole degrees, minutes and seconds with a sign.
double Packed(int sign, int d, int m, int s) { return sign * (d + m / 100.0 + s / 10000.0); }

struct Case {
  TChartRec Chart{};
  double T, LonEast, Lat, Ramc, Eps;
};

std::vector<Case> SweepCases(int n, int maxLatDeg) {
  std::mt19937_64 rng(20261226);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Case> cases;
  cases.reserve(n);
  for (int i = 0; i < n; ++i) {
    Case c;
    TBirthData& b = c.Chart.Birth;
    b.Year = pick(1600, 2099);
    b.Month = pick(1, 12);
    b.Day = pick(1, 28);
    b.Time = pick(0, 23) + pick(0, 59) / 100.0;
    b.Zone = 0;
    b.Latitude = Packed(pick(0, 1) ? 1 : -1, pick(0, maxLatDeg - 1), pick(0, 59), pick(0, 59));
    b.Longitude = Packed(pick(0, 1) ? 1 : -1, pick(0, 179), pick(0, 59), pick(0, 59));
    c.T = ChartMomentCent(b);
    c.LonEast = ChartLongitude(b);
    c.Lat = ChartLatitude(b);
    c.Ramc = ModReal(360, 15.0 * SiderealTime(c.T, 0.0) + c.LonEast);
    c.Eps = TrueObliquity(c.T);
    cases.push_back(c);
  }
  return cases;
}

struct SystemCase {
  uint8_t Code;
  char Letter;
  double Tolerance;  // degrees
};

}  // namespace

TEST(HousesAgainstReference, EverySystemWithinItsBound) {
  // Placidus returns the lower end of its 0.001-degree root bracket; "1 DAY - 12 EP" steps a day
  // that is not exactly sidereal, which the axial rotation system does not. Measured maxima:
  // Placidus 6.6e-4, "1 DAY - 12 EP" 2.7e-3, every other system below 2e-11 degrees.
  const SystemCase systems[] = {{0, 'T', 1e-9}, {1, 'P', 1e-3},  {2, 'R', 1e-9}, {3, 'C', 1e-9},
                                {4, 'K', 1e-9}, {5, 'E', 1e-9},  {6, 'D', 1e-9}, {8, 'X', 1e-9},
                                {9, 'X', 3e-3}, {10, 'M', 1e-9}, {11, 'W', 1e-9}};
  const auto cases = SweepCases(10000, 66);
  for (const SystemCase& sys : systems) {
    TSettings settings = Settings();
    settings.HouseSystem = static_cast<THouseSystem>(sys.Code);
    double worst = 0;
    for (const Case& c : cases) {
      THouseCusps ours{};
      CalcHouses(c.Chart, ours, c.T, c.LonEast, c.Lat, settings);
      double ref[13], ascmc[10];
      swe_houses_armc(c.Ramc, c.Lat, c.Eps, sys.Letter, ref, ascmc);
      for (int k = 1; k <= 12; ++k) {
        // The East Point houses are the axial rotation cusps shifted by three houses.
        const double r = sys.Code == 8 ? ascmc[4] + 30.0 * (k - 1) : ref[k];
        const double gap = AngleGap(ours[k - 1], r);
        worst = std::fmax(worst, gap);
        ASSERT_LT(gap, sys.Tolerance) << "system " << int(sys.Code) << " cusp " << k << " lat " << c.Lat << " ramc "
                                      << c.Ramc;
      }
    }
    std::printf("system %2d (%c): max deviation %.3e deg\n", sys.Code, sys.Letter, worst);
  }
}

TEST(HousesAgainstReference, TopocentricStaysOnItsClosedFormNearThePolarCircle) {
  // The band where a pole-vector orientation test turns cusps 2/6 and 8/12 by half a circle.
  TSettings settings = Settings();
  settings.HouseSystem = THouseSystem::Topocentric;
  TChartRec chart{};  // its birth latitude 0 keeps the polar rule out of the way
  for (double lat : {64.9, 64.97, 65.2, 65.5, 65.8, 65.99, -65.5}) {
    for (double ramc = 0; ramc < 360; ramc += 0.5) {
      // Find a T whose RAMC at longitude 0 is this one: shift the longitude instead.
      const double T = 0.8;
      const double lonEast = ramc - 15.0 * SiderealTime(T, 0.0);
      THouseCusps ours{};
      CalcHouses(chart, ours, T, lonEast, lat, settings);
      double ref[13], ascmc[10];
      swe_houses_armc(ModReal(360, ramc), lat, TrueObliquity(T), 'T', ref, ascmc);
      for (int k = 1; k <= 12; ++k)
        ASSERT_LT(AngleGap(ours[k - 1], ref[k]), 1e-8) << "lat " << lat << " ramc " << ramc << " cusp " << k;
    }
  }
}

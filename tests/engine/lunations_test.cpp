#include "engine/lunations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "base/numbers.h"
#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/positions.h"
#include "engine/settings.h"

namespace {

constexpr double Hour = DaysToCent / 24;
constexpr double Minute = Hour / 60;
constexpr double LunationDays = 29.530589;

// The built-in settings with another eclipse rule.
TSettings EclipseRule(std::uint8_t mode, std::uint8_t threshold) {
  TSettings s;
  s.EclipseMode = mode, s.EclipseThreshold = threshold;
  return s;
}

struct TDate {
  int Year, Month, Day;
};

TDate DateOf(double T) {
  std::int32_t y, m, d;
  double hours, packed;
  CentToDate(T, y, m, d, hours, packed);
  return {y, m, d};
}

::testing::AssertionResult OnDate(double T, TDate want) {
  if (T == NotComputed) return ::testing::AssertionFailure() << "not computed";
  const TDate got = DateOf(T);
  if (got.Year == want.Year && got.Month == want.Month && got.Day == want.Day) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got.Year << "-" << got.Month << "-" << got.Day << " instead of "
                                       << want.Year << "-" << want.Month << "-" << want.Day;
}

// The mean new moon of the lunation that holds the moment, counted from the one after it.
double MeanNear(double T) {
  double best = NotComputed;
  for (int offset = -2; offset <= 1; ++offset) {
    const double m = MeanNewMoon(offset, T);
    if (best == NotComputed || std::fabs(m - T) < std::fabs(best - T)) best = m;
  }
  return best;
}

double Elongation(double t) {
  TPositionContext ctx;
  const double sun = SunPosition(ctx, t, TSettings{}).Lon;
  return SignedArcDistance(MoonPosition(ctx, t, TSettings{}).Lon, sun);
}

// Greatest eclipses of published solar eclipses (universal time).
const double Eclipse2017 = DateToCent(2017, 8, 21, 18.43);  // total, United States
const double Eclipse2020 = DateToCent(2020, 6, 21, 6.67);   // annular, Africa to China
const double Eclipse1999 = DateToCent(1999, 8, 11, 11.05);  // total, Europe

TEST(MeanNewMoon, LunationsApartAndWideOffsets) {
  for (double T : {-3.0, -0.5, -0.0001, 0.0, 0.85, 1.2, 2.0}) {
    for (int offset = -3; offset <= 3; ++offset) {
      const double gap = (MeanNewMoon(offset + 1, T) - MeanNewMoon(offset, T)) / DaysToCent;
      EXPECT_GT(gap, 29.2) << T << " " << offset;
      EXPECT_LT(gap, 29.9) << T << " " << offset;
    }
    // The first mean new moon of the count lies after T, give or take the days the year of the
    // series gains over a century; the one before it lies before T.
    EXPECT_GT(MeanNewMoon(0, T), T - 2 * DaysToCent) << T;
    EXPECT_LT(MeanNewMoon(-1, T), T + 2 * DaysToCent) << T;
    // The local search walks 5000 lunations each way; a byte-wide offset would wrap at -128.
    for (int offset : {-128, -129, -200, -5000, 200, 5002}) {
      const double lunations = (MeanNewMoon(offset, T) - MeanNewMoon(0, T)) / DaysToCent / LunationDays;
      EXPECT_NEAR(lunations, offset, 0.05) << T << " " << offset;
    }
  }
}

TEST(RefineNewMoon, SunAndMoonMeetInLongitude) {
  for (double T : {-3.5, -1.0, 0.0, 0.5, 1.17, 1.25, 2.0}) {
    const double mean = MeanNewMoon(0, T);
    const double t = RefineNewMoon(mean, TSettings{});
    EXPECT_LT(std::fabs(Elongation(t)), 2e-4) << T;  // a few seconds of time
    EXPECT_LT(std::fabs(t - mean), Hour) << T;
  }
  // The 2017 eclipse: conjunction 18:30 UT (18:31 terrestrial time, the system's Delta T 108 s).
  const double t = RefineNewMoon(MeanNear(Eclipse2017), TSettings{});
  EXPECT_NEAR(t, DateToCent(2017, 8, 21, 18.49), 2 * Minute);
}

// A birth within two hours of a new moon takes it, even a new moon after the birth; farther away
// the new moon before the birth counts.
TEST(PrenatalNewMoon, TwoHoursEitherSide) {
  for (double base : {-2.2, 0.3, 1.17}) {
    const double n = RefineNewMoon(MeanNewMoon(0, base), TSettings{});
    const double before = RefineNewMoon(MeanNewMoon(-1, base), TSettings{});
    struct Case {
      double Birth;
      double Expected;
      const char* What;
    };
    const Case cases[] = {
        {n, n, "at the new moon"},
        {n + 1.9 * Hour, n, "1.9 h after"},
        {n - 1.9 * Hour, n, "1.9 h before: the coming one"},
        {n + 2.1 * Hour, n, "2.1 h after"},
        {n - 2.1 * Hour, before, "2.1 h before: the last one"},
        {n + 15 * DaysToCent, n, "half a lunation after"},
    };
    for (const Case& k : cases) {
      double chosen = NotComputed;
      const double lon = PrenatalNewMoon(k.Birth, chosen, TSettings{});
      EXPECT_NEAR(chosen, k.Expected, 1e-3 * Minute) << base << " " << k.What;
      EXPECT_NEAR(lon, MoonPosition(chosen, TSettings{}).Lon, 1e-6) << base << " " << k.What;
    }
  }
}

// The eclipse test's own ascendant agrees with the houses' for the same moment and place (from
// Regiomontanus, whose first cusp is the ascendant itself).
TEST(AscendantAt, AgreesWithTheChartsAscendant) {
  TSettings regiomontanus;
  regiomontanus.HouseSystem = THouseSystem::Regiomontanus;
  for (double lat : {-60.0, -33.87, 0.0, 0.05, 36.16, 55.75, 65.9}) {
    for (double T : {-0.3, 0.85, 1.17}) {
      TChartRec c;
      c.ObjectFlags[ocAsc] = 1;
      c.T = T;
      c.Birth.Latitude = DecToDms(lat);
      c.Birth.Longitude = DecToDms(37.62);
      CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass, regiomontanus);
      EXPECT_LT(std::fabs(SignedArcDistance(AscendantAt(T, lat, 37.62), c.Lon[ocAsc])), 1e-9) << lat << " " << T;
    }
  }
}

TEST(SunIsUp, FromTheAscendantToTheDescendant) {
  struct Case {
    double Sun, Asc;
    bool Up;
  };
  const Case cases[] = {
      {100, 100, true},        // on the ascendant: seen
      {280, 100, false},       // on the descendant: not seen
      {280.0001, 100, true},   // just above the western horizon
      {279.9999, 100, false},  // just below it
      {99.9999, 100, true},    // just above the eastern horizon
      {100.0001, 100, false},  // just below it
      {10, 190, false},        // the descendant across 0
      {350, 350, true},       {0, 270, false}, {190, 0, true},
  };
  for (const Case& k : cases) EXPECT_EQ(SunIsUp(k.Sun, k.Asc), k.Up) << k.Sun << " " << k.Asc;
}

TEST(EclipseGeometry, RadiiSeparationAndObscuration) {
  EXPECT_NEAR(SunRadius(1.0), 0.26658, 1e-5);       // 696000 km at 1 AU
  EXPECT_NEAR(MoonRadius(0.00257), 0.25900, 1e-4);  // 1738 km at 384,000 km
  EXPECT_NEAR(SunMoonSeparation(10, 0, 10, 0), 0, 1e-7);
  EXPECT_NEAR(SunMoonSeparation(11, 0, 10, 0), 1, 1e-9);
  EXPECT_NEAR(SunMoonSeparation(359.5, 0, 0.5, 0), 1, 1e-9);
  EXPECT_NEAR(SunMoonSeparation(10, -0.5, 10, 0.0001), 0.5001, 1e-9);

  const double r = 0.27;
  EXPECT_NEAR(ObscurationPercent(0, r), 100, 1e-9);
  EXPECT_NEAR(ObscurationPercent(r, r), 39.1002, 1e-4);  // discs one radius apart
  EXPECT_NEAR(ObscurationPercent(2 * r, r), 0, 1e-9);
  double last = 100.0001;
  for (double sep = 0; sep <= 2 * r; sep += r / 50) {
    EXPECT_LT(ObscurationPercent(sep, r), last) << sep;
    last = ObscurationPercent(sep, r);
  }
}

TEST(IsSolarEclipse, ModesAndPlaces) {
  const TSettings anywhere = EclipseRule(EclipseAnywhere, 50), local = EclipseRule(EclipseSeenAtBirthplace, 50);
  const double m2017 = MeanNear(Eclipse2017), m1999 = MeanNear(Eclipse1999);
  EXPECT_TRUE(IsSolarEclipse(m2017, 0, 0, anywhere));
  EXPECT_TRUE(IsSolarEclipse(m1999, 0, 0, anywhere));
  // A month later the Moon passes far from the Sun.
  EXPECT_FALSE(IsSolarEclipse(MeanNewMoon(1, m2017 + DaysToCent), 0, 0, anywhere));
  EXPECT_FALSE(IsSolarEclipse(MeanNewMoon(1, m2017 + DaysToCent), 36.16, -86.78, local));

  EXPECT_TRUE(IsSolarEclipse(m2017, 36.16, -86.78, local));    // Nashville, in the path of totality
  EXPECT_FALSE(IsSolarEclipse(m2017, -33.87, 151.21, local));  // Sydney saw none of it
  EXPECT_TRUE(IsSolarEclipse(m1999, 48.86, 2.35, local));      // Paris, 99 percent
  EXPECT_FALSE(IsSolarEclipse(m1999, 40.71, -74.0, local));    // New York: before sunrise

  for (std::uint8_t mode : {2, 9, 255}) EXPECT_FALSE(IsSolarEclipse(m2017, 36.16, -86.78, EclipseRule(mode, 50)));
}

// From 95 percent on the grids are finer: in time at the birthplace (37 moments instead of 19)
// and over the places of the globe. The two published eclipses below are found at 95 but not at
// 94, where the coarse grids step over the narrow zone of near-total obscuration.
TEST(IsSolarEclipse, FinerGridsFromNinetyFive) {
  const double m2017 = MeanNear(Eclipse2017), m2020 = MeanNear(Eclipse2020);
  EXPECT_FALSE(IsSolarEclipse(m2017, 36.16, -86.78, EclipseRule(EclipseSeenAtBirthplace, 94)));
  EXPECT_TRUE(IsSolarEclipse(m2017, 36.16, -86.78, EclipseRule(EclipseSeenAtBirthplace, 95)));
  EXPECT_FALSE(IsSolarEclipse(m2020, 0, 0, EclipseRule(EclipseAnywhere, 94)));
  EXPECT_TRUE(IsSolarEclipse(m2020, 0, 0, EclipseRule(EclipseAnywhere, 95)));
}

TEST(FindEclipses, PreviousAndNextAroundABirth) {
  // Moscow, 14 July 1985: partial 19 May and total 12 November 1985 anywhere; at Moscow itself
  // 15 December 1982 and 22 July 1990.
  const double T = DateToCent(1985, 7, 14, 11.5);
  const TEclipses global = FindEclipses(T, 55.75, 37.62, EclipseRule(EclipseAnywhere, 50));
  EXPECT_TRUE(OnDate(global.PrevT, {1985, 5, 19}));
  EXPECT_TRUE(OnDate(global.NextT, {1985, 11, 12}));
  EXPECT_NEAR(global.PrevMoonLon, MoonPosition(global.PrevT, TSettings{}).Lon, 1e-9);
  EXPECT_NEAR(global.NextMoonLon, MoonPosition(global.NextT, TSettings{}).Lon, 1e-9);
  EXPECT_LT(std::fabs(Elongation(global.PrevT)), 2e-4);

  const TEclipses local = FindEclipses(T, 55.75, 37.62, EclipseRule(EclipseSeenAtBirthplace, 50));
  EXPECT_TRUE(OnDate(local.PrevT, {1982, 12, 15}));
  EXPECT_TRUE(OnDate(local.NextT, {1990, 7, 22}));
}

// Sydney, 1 January 2012: the last eclipse seen there with half the Sun covered was on 15 January
// 1991, 259 lunations back, beyond the reach of a byte-wide lunation count.
TEST(FindEclipses, LocalSearchReachesFarBack) {
  const TEclipses e =
      FindEclipses(DateToCent(2012, 1, 1, 1.0), -33.87, 151.21, EclipseRule(EclipseSeenAtBirthplace, 50));
  EXPECT_TRUE(OnDate(e.PrevT, {1991, 1, 15}));
  EXPECT_TRUE(OnDate(e.NextT, {2012, 11, 13}));
}

TEST(FindEclipses, AnEclipseAtTheBirthMomentIsBoth) {
  const double t = FindEclipses(Eclipse2017 - 2 * DaysToCent, 0, 0, EclipseRule(EclipseAnywhere, 50)).NextT;
  ASSERT_NE(t, NotComputed);
  const TEclipses e = FindEclipses(t, 0, 0, EclipseRule(EclipseAnywhere, 50));
  EXPECT_EQ(e.PrevT, t);
  EXPECT_EQ(e.NextT, t);
  EXPECT_EQ(e.PrevMoonLon, e.NextMoonLon);
}

TEST(FindEclipses, OtherModesFindNothing) {
  for (std::uint8_t mode : {2, 200}) {
    const TEclipses e = FindEclipses(Eclipse2017, 36.16, -86.78, EclipseRule(mode, 50));
    EXPECT_EQ(e.PrevT, NotComputed);
    EXPECT_EQ(e.NextT, NotComputed);
    EXPECT_EQ(e.PrevMoonLon, NotComputed);
    EXPECT_EQ(e.NextMoonLon, NotComputed);
  }
  // With no eclipse reaching the threshold anywhere, neither search finds one.
  const TEclipses none = FindEclipses(Eclipse2017, 0, 0, EclipseRule(EclipseAnywhere, 101));
  EXPECT_EQ(none.PrevT, NotComputed);
  EXPECT_EQ(none.NextT, NotComputed);
}

// Each search counts its own lunations: searches of both modes at once give what they give alone.
TEST(FindEclipses, ConcurrentSearchesKeepApart) {
  struct Job {
    double T, Lat, Lon;
    TSettings Rule;
  };
  const Job jobs[] = {{DateToCent(2012, 1, 1, 1.0), -33.87, 151.21, EclipseRule(EclipseSeenAtBirthplace, 50)},
                      {DateToCent(1985, 7, 14, 11.5), 55.75, 37.62, EclipseRule(EclipseAnywhere, 50)},
                      {DateToCent(1995, 6, 1, 12.0), -23.55, -46.63, EclipseRule(EclipseSeenAtBirthplace, 50)},
                      {DateToCent(1999, 8, 1, 12.0), 51.5, -0.12, EclipseRule(EclipseAnywhere, 95)}};
  std::vector<TEclipses> alone;
  for (const Job& j : jobs) alone.push_back(FindEclipses(j.T, j.Lat, j.Lon, j.Rule));
  std::vector<TEclipses> together(std::size(jobs));
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < std::size(jobs); ++i)
    threads.emplace_back([&, i] { together[i] = FindEclipses(jobs[i].T, jobs[i].Lat, jobs[i].Lon, jobs[i].Rule); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < std::size(jobs); ++i) {
    EXPECT_EQ(together[i].PrevT, alone[i].PrevT) << i;
    EXPECT_EQ(together[i].NextT, alone[i].NextT) << i;
  }
}

}  // namespace

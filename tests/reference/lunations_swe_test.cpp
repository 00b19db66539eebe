// New moons and solar eclipses against the reference ephemeris.
//
// New moons: the system's conjunction of the Sun and the Moon in longitude against the reference's,
// both on the dynamical scale (the system's moment plus its own Delta T), so that the theories are
// measured; the difference of the two Delta T models is printed beside.
//
// Eclipses: the reference's eclipse searches list every solar eclipse with its greatest magnitude
// and the ratio of the discs. From these the obscuration the system's test compares with its
// threshold (two discs of the Sun's size) follows; an eclipse clearly above the threshold must be
// found, one clearly below must not. Near the threshold, near the horizon or far from the
// conjunction (the local test looks 1.45 hours either side) the verdict is left open.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/lunations.h"
#include "engine/settings.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

// The built-in settings with another eclipse rule.
TSettings EclipseRule(std::uint8_t mode, std::uint8_t threshold) {
  TSettings s;
  s.EclipseMode = mode, s.EclipseThreshold = threshold;
  return s;
}

double JulianDayTT(double T) { return JulianDay1900 + DaysPerCentury * ApplyDeltaT(T, Settings().DeltaTMode); }
double CentUT(double jdUT) { return (jdUT - JulianDay1900) / DaysPerCentury; }

std::string DateText(double jdUT) {
  int y, m, d;
  double h;
  swe_revjul(jdUT, SE_GREG_CAL, &y, &m, &d, &h);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %05.2fh", y, m, d, h);
  return buf;
}

double ReferenceLongitude(double jdTT, int body) {
  double xx[6];
  char err[AS_MAXCH];
  const int got = swe_calc(jdTT, body, SEFLG_SWIEPH, xx, err);
  EXPECT_TRUE(got >= 0 && (got & SEFLG_SWIEPH)) << err;
  return xx[0];
}

double ReferenceElongation(double jdTT) {
  return SignedArcDistance(ReferenceLongitude(jdTT, SE_MOON), ReferenceLongitude(jdTT, SE_SUN));
}

// The reference's conjunction in apparent longitude within 0.3 days of jdTT, terrestrial time.
double ReferenceConjunction(double jdTT) {
  double a = jdTT - 0.3, b = jdTT + 0.3;
  double fa = ReferenceElongation(a);
  for (int pass = 0; pass < 100 && b - a > 1e-9; ++pass) {
    double m = a + (b - a) * fa / (fa - ReferenceElongation(b));
    if (!(m > a && m < b)) m = (a + b) / 2;
    const double fm = ReferenceElongation(m);
    if (std::fabs(fm) < 1e-10) return m;
    if ((fm > 0) == (fa > 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return (a + b) / 2;
}

// The mean new moon of the lunation nearest T.
double MeanNear(double T) {
  double best = MeanNewMoon(-2, T);
  for (int offset = -1; offset <= 1; ++offset)
    if (std::fabs(MeanNewMoon(offset, T) - T) < std::fabs(best - T)) best = MeanNewMoon(offset, T);
  return best;
}

// Minutes between the system's new moon and the reference's, on the dynamical scale.
double NewMoonMinutes(double n) {
  const double ours = JulianDayTT(n);
  return (ours - ReferenceConjunction(ours)) * 1440;
}

class LunationsReference : public ReferenceEphemerisTest {};

TEST_F(LunationsReference, NewMoonsAtTheConjunction) {
  std::vector<double> moments;
  for (double T : {DateToCent(2017, 8, 21, 18), DateToCent(2019, 12, 26, 5), DateToCent(2020, 6, 21, 6),
                   DateToCent(2024, 4, 8, 18), DateToCent(1600, 1, 1, 0), DateToCent(1890, 1, 1, 0),
                   DateToCent(2100, 1, 1, 0)})
    moments.push_back(RefineNewMoon(MeanNear(T), Settings()));
  std::mt19937_64 rng(117);
  std::uniform_real_distribution<double> pick(-3.0, 2.0);  // 1600-2100
  for (int i = 0; i < 300; ++i) moments.push_back(RefineNewMoon(MeanNewMoon(0, pick(rng)), Settings()));

  double worstModern = 0, worstEarly = 0, worstDeltaT = 0, deltaTAt2100 = 0;
  for (double n : moments) {
    const double minutes = NewMoonMinutes(n);
    const bool modern = n >= DateToCent(1890, 1, 1, 0);
    (modern ? worstModern : worstEarly) = std::fmax(modern ? worstModern : worstEarly, std::fabs(minutes));
    // The Moon's series is off by about half a minute of arc before 1890.
    EXPECT_LE(std::fabs(minutes), modern ? 1.0 : 2.0) << DateText(JulianDay1900 + DaysPerCentury * n);
    const double deltaTMinutes =
        (DeltaT(n) * DaysPerCentury - swe_deltat(JulianDay1900 + DaysPerCentury * n)) * 1440;
    worstDeltaT = std::fmax(worstDeltaT, std::fabs(deltaTMinutes));
    if (n > DateToCent(2099, 12, 1, 0)) deltaTAt2100 = deltaTMinutes;
  }
  std::printf("new moons, terrestrial time, system - reference: max %.3f min from 1890, %.3f min before\n",
              worstModern, worstEarly);
  std::printf("Delta T, system - reference: max %.2f min over 1600-2100, %.2f min at 2100\n", worstDeltaT,
              deltaTAt2100);
  EXPECT_LT(worstDeltaT, 4.0);  // the system's model, not a fault: reported, not tuned
}

enum class TVerdict { Counted, NotCounted, Open };

struct TRefEclipse {
  double JdMax;        // greatest eclipse (global) or local maximum, UT
  double Percent;      // what the system's threshold compares with, at that maximum
  double GreatestLon;  // global: where the greatest eclipse falls, east positive
  TVerdict Verdict;
};

// The system's obscuration from the reference's magnitude (share of the Sun's diameter covered)
// and the ratio of the Moon's diameter to the Sun's.
double PercentFromMagnitude(double magnitude, double ratio) {
  return ObscurationPercent(std::fmax(0.0, 1 + ratio - 2 * magnitude), 1.0);
}

TVerdict ByPercent(double percent, int threshold) {
  if (percent >= threshold + 5) return TVerdict::Counted;
  if (percent < threshold - 5) return TVerdict::NotCounted;
  return TVerdict::Open;
}

std::vector<TRefEclipse> GlobalEclipses(double jdFrom, double jdTo, int threshold) {
  std::vector<TRefEclipse> list;
  for (double jd = jdFrom;;) {
    double tret[10], attr[20], geo[10];
    char err[AS_MAXCH];
    if (swe_sol_eclipse_when_glob(jd, SEFLG_SWIEPH, 0, tret, 0, err) < 0 || tret[0] > jdTo) break;
    swe_sol_eclipse_where(tret[0], SEFLG_SWIEPH, geo, attr, err);
    const double percent = PercentFromMagnitude(attr[0], attr[1]);
    list.push_back({tret[0], percent, geo[0], ByPercent(percent, threshold)});
    jd = tret[0] + 20;
  }
  return list;
}

std::vector<TRefEclipse> LocalEclipses(double lat, double lon, double jdFrom, double jdTo, int threshold) {
  std::vector<TRefEclipse> list;
  double geo[3] = {lon, lat, 0};
  for (double jd = jdFrom;;) {
    double tret[10], attr[20];
    char err[AS_MAXCH];
    if (swe_sol_eclipse_when_loc(jd, SEFLG_SWIEPH, geo, tret, attr, 0, err) < 0 || tret[0] > jdTo) break;
    const double percent = PercentFromMagnitude(attr[0], attr[1]);
    const double sunAltitude = attr[5];
    const double fromConjunction =
        tret[0] + swe_deltat(tret[0]) - ReferenceConjunction(tret[0] + swe_deltat(tret[0]));
    TVerdict v = ByPercent(percent, threshold);
    if (v == TVerdict::Counted && (sunAltitude < 3 || std::fabs(fromConjunction) * 24 > 1.2)) v = TVerdict::Open;
    list.push_back({tret[0], percent, lon, v});
    jd = tret[0] + 20;
  }
  return list;
}

double MeanNewMoonOf(const TRefEclipse& e) { return MeanNear(CentUT(e.JdMax)); }

// Between 1900 and 2100 the global test finds every eclipse clearly above half the Sun and no
// eclipse clearly below. It searches places over the eastern longitudes only, without a horizon:
// of the eclipses whose greatest phase falls in the western half, some high-latitude partial ones
// (and a few central ones near the poles) are missed.
TEST_F(LunationsReference, GlobalDecisionsOverTwoCenturies) {
  const auto list =
      GlobalEclipses(swe_julday(1900, 1, 1, 0, SE_GREG_CAL), swe_julday(2100, 1, 1, 0, SE_GREG_CAL), 50);
  int counted = 0, notCounted = 0, open = 0, westernMissed = 0;
  for (const TRefEclipse& e : list) {
    const bool found = IsSolarEclipse(MeanNewMoonOf(e), 0, 0, EclipseRule(EclipseAnywhere, 50));
    if (e.Verdict == TVerdict::Open) {
      ++open;
    } else if (e.Verdict == TVerdict::NotCounted) {
      ++notCounted;
      EXPECT_FALSE(found) << DateText(e.JdMax) << " " << e.Percent;
    } else {
      ++counted;
      if (!found && e.GreatestLon < 0)
        ++westernMissed;
      else
        EXPECT_TRUE(found) << DateText(e.JdMax) << " " << e.Percent << " at " << e.GreatestLon;
    }
  }
  std::printf("%zu eclipses 1900-2100: %d above the threshold (%d of them, western, missed), %d below, %d open\n",
              list.size(), counted, westernMissed, notCounted, open);
  EXPECT_GT(counted, 350);
  EXPECT_LT(westernMissed, counted / 10);
}

struct TPlace {
  const char* Name;
  double Lat, Lon;
};
const TPlace Places[] = {{"Nashville", 36.16, -86.78},  {"Sydney", -33.87, 151.21}, {"Tokyo", 35.68, 139.69},
                         {"Sao Paulo", -23.55, -46.63}, {"Moscow", 55.75, 37.62},   {"London", 51.5, -0.12},
                         {"Cairo", 30.04, 31.24},       {"Tromso", 69.65, 18.96}};

// Seen from a birthplace, with the Sun up: 1960-2040 at places on every continent and beyond the
// polar circle.
TEST_F(LunationsReference, LocalDecisionsAtPlaces) {
  int counted = 0, notCounted = 0, open = 0;
  for (const TPlace& p : Places) {
    const auto list = LocalEclipses(p.Lat, p.Lon, swe_julday(1960, 1, 1, 0, SE_GREG_CAL),
                                    swe_julday(2040, 1, 1, 0, SE_GREG_CAL), 50);
    for (const TRefEclipse& e : list) {
      const bool found = IsSolarEclipse(MeanNewMoonOf(e), p.Lat, p.Lon, EclipseRule(EclipseSeenAtBirthplace, 50));
      if (e.Verdict == TVerdict::Open) ++open;
      if (e.Verdict == TVerdict::Counted) ++counted;
      if (e.Verdict == TVerdict::NotCounted) ++notCounted;
      if (e.Verdict != TVerdict::Open) {
        EXPECT_EQ(found, e.Verdict == TVerdict::Counted) << p.Name << " " << DateText(e.JdMax) << " " << e.Percent;
      }
    }
  }
  std::printf("local eclipses 1960-2040 at %zu places: %d above the threshold, %d below, %d open\n",
              std::size(Places), counted, notCounted, open);
  EXPECT_GT(counted, 50);
}

// The eclipse the reference lists as the first one counted before (step -1) or after (step +1)
// the birth; fails when an open verdict lies on the way.
::testing::AssertionResult ExpectedEclipse(const std::vector<TRefEclipse>& list, double jdBirth, int step,
                                           TRefEclipse& expected) {
  const int n = static_cast<int>(list.size());
  int i = 0;
  if (step > 0) {
    while (i < n && list[static_cast<std::size_t>(i)].JdMax < jdBirth) ++i;
  } else {
    i = n - 1;
    while (i >= 0 && list[static_cast<std::size_t>(i)].JdMax > jdBirth) --i;
  }
  for (; i >= 0 && i < n; i += step) {
    const TRefEclipse& e = list[static_cast<std::size_t>(i)];
    if (e.Verdict == TVerdict::Open)
      return ::testing::AssertionFailure() << "an open verdict on the way: " << DateText(e.JdMax);
    if (e.Verdict == TVerdict::Counted) {
      expected = e;
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "none listed";
}

// The previous and next eclipse of births, in both modes: the eclipse the reference lists, at the
// moment of its new moon (within a minute on the dynamical scale). The greatest phase itself lies
// minutes (globally) to an hour or more (locally) from the conjunction in longitude.
TEST_F(LunationsReference, PreviousAndNextEclipsesOfBirths) {
  struct Birth {
    TPlace Place;
    int Year, Month, Day;
    std::uint8_t Mode;
  };
  const Birth births[] = {
      {Places[0], 2017, 8, 1, EclipseSeenAtBirthplace}, {Places[0], 2017, 8, 1, EclipseAnywhere},
      {Places[1], 2017, 8, 1, EclipseSeenAtBirthplace}, {Places[1], 2012, 1, 1, EclipseAnywhere},
      {Places[4], 1985, 7, 14, EclipseAnywhere},        {Places[6], 2000, 1, 1, EclipseSeenAtBirthplace},
      {Places[3], 1995, 6, 1, EclipseAnywhere},         {Places[5], 1999, 8, 1, EclipseAnywhere},
  };
  double worstGap = 0;
  for (const Birth& b : births) {
    const double T = DateToCent(b.Year, b.Month, b.Day, 12.0);
    const double jd = JulianDay1900 + DaysPerCentury * T;
    const bool local = b.Mode == EclipseSeenAtBirthplace;
    const double span = local ? DaysPerCentury * 0.45 : 800;
    const auto list = local ? LocalEclipses(b.Place.Lat, b.Place.Lon, jd - span, jd + span, 50)
                            : GlobalEclipses(jd - span, jd + span, 50);
    const TEclipses ours = FindEclipses(T, b.Place.Lat, b.Place.Lon, EclipseRule(b.Mode, 50));
    for (int step : {-1, 1}) {
      const std::string what = std::string(b.Place.Name) + " " + std::to_string(b.Year) +
                               (local ? " local" : " global") + (step < 0 ? " previous" : " next");
      TRefEclipse expected{};
      ASSERT_TRUE(ExpectedEclipse(list, jd, step, expected)) << what;
      const double t = step < 0 ? ours.PrevT : ours.NextT;
      ASSERT_NE(t, NotComputed) << what;
      const double gapHours = (JulianDay1900 + DaysPerCentury * t - expected.JdMax) * 24;
      EXPECT_LT(std::fabs(gapHours), local ? 2.5 : 0.75) << what << ": " << DateText(expected.JdMax);
      EXPECT_LT(std::fabs(NewMoonMinutes(t)), 1.0) << what;
      if (!local) worstGap = std::fmax(worstGap, std::fabs(gapHours) * 60);
      std::printf("%-28s %s, reference's greatest phase %s\n", what.c_str(),
                  DateText(JulianDay1900 + DaysPerCentury * t).c_str(), DateText(expected.JdMax).c_str());
    }
  }
  std::printf("global: the new moon within %.1f min (UT) of the reference's greatest eclipse\n", worstGap);
}

}  // namespace

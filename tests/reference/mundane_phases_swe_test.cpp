// Mundane positions and phases of whole charts against the reference ephemeris.
//
// Mundane positions: at the moments the reference gives for a body's rising, setting and transits
// (disc centre, geometric horizon), the chart's value lies where the quadrant rules put it: 0 on
// rising, 270 culminating, 180 on setting, 90 at the lower transit.
// Phases: the Moon's elongation against the reference's apparent places; the planets' phase against
// the same rule fed the reference's heliocentric places (the chart's Earth is the apparent Sun turned
// by half a circle); 0 and 180 where the reference puts a planet and the Earth in line with the Sun.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "base/numbers.h"
#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/epochs.h"
#include "engine/mundane.h"
#include "tests/reference/body_chart.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

const int ReferenceBody[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                               SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
const char* const BodyName[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                  "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

double JulianDayTT(double T) { return JulianDay1900 + DaysPerCentury * ApplyDeltaT(T, Settings().DeltaTMode); }

// The ten bodies' chart at a moment (universal time) and place, one pass.
TChartRec ChartAt(double T, double lat, double lon) { return BodyChartAt(T, lat, lon, TSpeedPass::OnePass); }

void Reference(double jdTT, int body, int flags, double (&xx)[6]) {
  char err[AS_MAXCH];
  const int got = swe_calc(jdTT, body, SEFLG_SWIEPH | flags, xx, err);
  ASSERT_TRUE(got >= 0 && (got & SEFLG_SWIEPH)) << err;
}

class MundanePhasesReference : public ReferenceEphemerisTest {};

// Compared in time: how far from the reference's moment the chart puts the body on the circle,
// from the chart's own rate there. The chart's sidereal time is the mean one (up to 1.2 s from the
// apparent) and the reference's horizon is the topocentric one; measured up to 4 s, bound 5 s.
// Where |tan(lat) tan(decl)| exceeds about 0.85 the equation has a second root close to the horizon
// and the smallest root, which the positions take, is no longer the horizon's; from about 0.75 the
// horizon root is already ill-conditioned (8 s). Beyond 0.7 only the transits are compared (for
// bodies that rise at all).
TEST_F(MundanePhasesReference, HorizonAndMeridianCrossings) {
  struct Place {
    const char* Name;
    double Lat, Lon;
  };
  const Place places[] = {{"New York", 40.71, -74.0},
                          {"Moscow", 55.75, 37.62},
                          {"Sydney", -33.87, 151.21},
                          {"Quito", -0.18, -78.47},
                          {"Tromso", 69.65, 18.96}};
  struct Event {
    int Kind;
    double Value;
    const char* Name;
  };
  const Event events[] = {{SE_CALC_RISE, 0, "rising"},
                          {SE_CALC_MTRANSIT, 270, "culminating"},
                          {SE_CALC_SET, 180, "setting"},
                          {SE_CALC_ITRANSIT, 90, "lower transit"}};
  const int horizon = SE_BIT_DISC_CENTER | SE_BIT_NO_REFRACTION;
  constexpr double Step = 20.0 / 86400;  // days
  double worstSeconds = 0;
  int checked = 0;
  for (const Place& p : places) {
    for (double start : {swe_julday(1965, 3, 1, 0, SE_GREG_CAL), swe_julday(2021, 11, 5, 0, SE_GREG_CAL)}) {
      for (int body = 0; body <= 9; ++body) {
        for (const Event& e : events) {
          const bool crossesHorizon = e.Kind == SE_CALC_RISE || e.Kind == SE_CALC_SET;
          if (body == 1 && crossesHorizon) continue;  // the reference's Moon rises topocentrically
          double geo[3] = {p.Lon, p.Lat, 0}, when = 0;
          char err[AS_MAXCH];
          if (swe_rise_trans(start, ReferenceBody[body], nullptr, SEFLG_SWIEPH,
                             e.Kind | (crossesHorizon ? horizon : 0), geo, 0, 0, &when, err) != 0)
            continue;  // never rises or sets there in these days
          const TChartRec c = ChartAt((when - JulianDay1900) / DaysPerCentury, p.Lat, p.Lon);
          const double k = std::fabs(std::tan(p.Lat * DegToRad) * std::tan(c.Decl[body] * DegToRad));
          if (k > (crossesHorizon ? 0.7 : 1.0)) continue;
          const TChartRec later = ChartAt((when + Step - JulianDay1900) / DaysPerCentury, p.Lat, p.Lon);
          ASSERT_NE(c.Mundane[body], NotComputed);
          const double rate = std::fabs(SignedArcDistance(c.Mundane[body], later.Mundane[body])) / 20;  // deg/s
          const double seconds = std::fabs(SignedArcDistance(e.Value, c.Mundane[body])) / rate;
          worstSeconds = std::fmax(worstSeconds, seconds);
          ++checked;
          EXPECT_LT(seconds, 5) << p.Name << " " << BodyName[body] << " " << e.Name << " at JD " << when;
        }
      }
    }
  }
  std::printf("mundane positions at %d rising, transit and setting moments: on the value within %.2f s\n", checked,
              worstSeconds);
  EXPECT_GT(checked, 300);
}

TEST_F(MundanePhasesReference, PhasesOfChartsAgainstReferencePlaces) {
  std::mt19937_64 rng(118);
  std::uniform_real_distribution<double> pickT(-0.1, 2.0);  // 1890-2100, where Pluto's series holds
  double worst[10] = {};
  for (int n = 0; n < 300; ++n) {
    const TChartRec c = ChartAt(pickT(rng), 0, 0);
    const double jd = JulianDayTT(c.T);
    double sun[6], moon[6];
    Reference(jd, SE_SUN, 0, sun);
    Reference(jd, SE_MOON, 0, moon);
    worst[1] = std::fmax(worst[1], std::fabs(SignedArcDistance(ModReal(360, moon[0] - sun[0]), c.Phase[1])));
    EXPECT_EQ(c.Phase[0], 0);
    for (int i = 2; i <= 9; ++i) {
      double helio[6];
      Reference(jd, ReferenceBody[i], SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, helio);
      const TPhaseInputs in{0, helio[0], helio[1], helio[2], sun[0], ModReal(360, sun[0] + 180), sun[2]};
      worst[i] = std::fmax(worst[i], std::fabs(SignedArcDistance(PhaseAngle(i, in), c.Phase[i])));
    }
  }
  // Degrees: the measured envelope of the theories (Neptune's heliocentric series is the widest at
  // 0.006) with some margin.
  for (int i = 1; i <= 9; ++i) {
    std::printf("%-8s phase within %.5f deg\n", BodyName[i], worst[i]);
    EXPECT_LT(worst[i], 0.01) << BodyName[i];
  }
}

// Heliocentric longitude of the planet minus the Earth's, from the reference.
double HelioGap(double jdTT, int body) {
  double p[6], e[6];
  Reference(jdTT, ReferenceBody[body], SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, p);
  Reference(jdTT, SE_EARTH, SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT, e);
  return SignedArcDistance(e[0], p[0]);
}

// Where the gap (shifted by `offset`) changes sign between a and b: bisection.
double GapZero(double a, double b, int body, double offset) {
  auto g = [&](double jd) { return SignedArcDistance(offset, HelioGap(jd, body)); };
  const double ga = g(a);
  for (int pass = 0; pass < 60; ++pass) {
    const double m = (a + b) / 2;
    if ((g(m) > 0) == (ga > 0))
      a = m;
    else
      b = m;
  }
  return (a + b) / 2;
}

// In line with the Sun: the planet on the Earth's side (inner planets at inferior conjunction,
// outer ones in opposition) has phase 0, on the far side 180.
TEST_F(MundanePhasesReference, PlanetsInLineWithTheSun) {
  int found = 0;
  double worst = 0;
  for (int body = 2; body <= 9; ++body) {
    for (double offset : {0.0, 180.0}) {
      for (double jd = swe_julday(1990, 1, 1, 0, SE_GREG_CAL); jd < swe_julday(2012, 1, 1, 0, SE_GREG_CAL);
           jd += 2) {
        const double g0 = SignedArcDistance(offset, HelioGap(jd, body));
        const double g1 = SignedArcDistance(offset, HelioGap(jd + 2, body));
        if (!((g0 > 0) != (g1 > 0) && std::fabs(g0) < 10 && std::fabs(g1) < 10)) continue;
        const double jdTT = GapZero(jd, jd + 2, body, offset);
        const double T = (jdTT - swe_deltat(jdTT) - JulianDay1900) / DaysPerCentury;
        const double phase = ChartAt(T, 0, 0).Phase[body];
        const double d = std::fabs(SignedArcDistance(offset, phase));
        worst = std::fmax(worst, d);
        ++found;
        // The chart's Earth carries the aberration and nutation of the apparent Sun, some 0.01
        // degrees, which the triangle enlarges near the Earth (Venus at inferior conjunction).
        EXPECT_LT(d, 0.1) << BodyName[body] << " " << offset << " at JD " << jdTT;
      }
    }
  }
  std::printf("%d conjunctions and oppositions 1990-2012: phase within %.4f deg of 0 or 180\n", found, worst);
  EXPECT_GT(found, 100);
}

}  // namespace

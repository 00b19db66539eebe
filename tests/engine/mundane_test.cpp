#include "engine/mundane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/numbers.h"
#include "engine/angles.h"
#include "engine/aspects.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/transforms.h"

namespace {

bool Computed(double v) { return v != NotComputed; }

// Hour angle of rising and setting for the regular case: cos H = -tan(lat) tan(decl).
double SemiArc(double lat, double decl) {
  return RadToDeg * std::acos(-std::tan(lat * DegToRad) * std::tan(decl * DegToRad));
}

// The meridian and the horizon fall on fixed values: culminating 270, setting 180,
// anti-culminating 90, rising 0; above the horizon the value runs down from 360 at rising through
// 270 to 180 at setting.
TEST(SolveMundane, MeridianAndHorizon) {
  struct Place {
    double Lat, Decl;
  };
  const Place places[] = {{0, 0}, {40.7, 20}, {40.7, -20}, {-33.9, 23.4}, {55.75, -10}, {60, 25}, {-60, -5}};
  for (const Place& p : places) {
    const double ra = 123.4;
    const double sa = SemiArc(p.Lat, p.Decl);  // hour angle of setting; minus it, of rising
    struct Case {
      double HourAngle, Expected;
      const char* What;
    };
    const Case cases[] = {
        {0, 270, "culminating"},
        {180, 90, "anti-culminating"},
        {sa - 1e-6, 180, "setting, still above"},
        {sa + 1e-6, 180, "setting, just below"},
        {-sa + 1e-6, 360, "rising, just above"},
        {-sa - 1e-6, 0, "rising, still below"},
    };
    for (const Case& k : cases) {
      const auto r = SolveMundane(p.Lat, p.Decl, ra, ra + k.HourAngle);
      ASSERT_TRUE(Computed(r[0])) << p.Lat << " " << p.Decl << " " << k.What;
      EXPECT_LT(std::fabs(SignedArcDistance(k.Expected, r[0])), 1e-5) << p.Lat << " " << p.Decl << " " << k.What;
      EXPECT_FALSE(Computed(r[1])) << k.What;  // the regular case has one root here
      EXPECT_FALSE(Computed(r[3]));
    }
  }
  // On the meridian the root comes out exactly.
  EXPECT_EQ(SolveMundane(40.7, 20, 123.4, 123.4)[0], 270);
}

// Above the horizon a result lies in (180, 360) or is 0, below in (0, 180]; the regular case always
// finds its root, and the case beyond its reach (|tan lat tan decl| > pi/2, above the polar
// circles) ends with a finite value.
TEST(SolveMundane, RangesAndThePolarCase) {
  std::mt19937_64 rng(118);
  std::uniform_real_distribution<double> pickLat(-89.99, 89.99), pickDecl(-28, 28), pickAngle(0, 360);
  int polar = 0;
  for (int n = 0; n < 200000; ++n) {
    const double lat = pickLat(rng), decl = pickDecl(rng), ra = pickAngle(rng), ramc = pickAngle(rng);
    const auto r = SolveMundane(lat, decl, ra, ramc);
    ASSERT_TRUE(Computed(r[0]) && std::isfinite(r[0])) << lat << " " << decl << " " << ra << " " << ramc;
    EXPECT_FALSE(Computed(r[3]));
    const double k = std::tan(lat * DegToRad) * std::tan(decl * DegToRad);
    if (std::fabs(k) > M_PI / 2) {
      ++polar;
      EXPECT_FALSE(Computed(r[1]));
      continue;
    }
    const bool above = CosD(lat) * CosD(ramc - ra) * CosD(decl) + SinD(lat) * SinD(decl) > 0;
    if (above)
      EXPECT_TRUE(r[0] > 180 || r[0] == 0) << r[0];
    else
      EXPECT_TRUE(r[0] > 0 && r[0] <= 180) << r[0];
  }
  EXPECT_GT(polar, 1000);  // the sample reaches the polar case
  for (double lat : {67.0, 75.0, 89.99, -70.0})
    for (double decl : {-23.4, -12.0, 12.0, 23.4})
      for (double ramc = 0; ramc < 360; ramc += 7.5) {
        const double r = SolveMundane(lat, decl, 100, ramc)[0];
        EXPECT_TRUE(std::isfinite(r)) << lat << " " << decl << " " << ramc;
      }
}

TEST(MundanePositions, BodiesWithoutAPlaceStayUncomputed) {
  const TBirthData b{1985, 7, 14, 14.30, 3.00, "Moscow", 55.45, 37.37};
  TBodyBlock ra;
  TObjectBlock decl;
  ra.fill(NotComputed);
  decl.fill(NotComputed);
  ra[0] = 112.0;
  decl[0] = 21.6;
  ra[1] = 300.0;  // no declination
  decl[2] = 5.0;  // no right ascension
  TBodyBlock mundane;
  mundane.fill(0);
  MundanePositions(b, ra, decl, mundane);
  // The Sun of 14:30 Moscow summer time stands west of the meridian, on its way down.
  EXPECT_GT(mundane[0], 180);
  EXPECT_LT(mundane[0], 270);
  for (int i = 1; i < BodyCount; ++i) EXPECT_EQ(mundane[i], NotComputed) << i;
}

TEST(PhaseAngle, ConjunctionsOppositionsAndGaps) {
  auto in = [](double helioLon, double earthLon, double r = 1.524) {
    return TPhaseInputs{0, helioLon, 1.5, r, 0, earthLon, 1.0};
  };
  struct Case {
    int Body;
    TPhaseInputs In;
    double Expected;
    const char* What;
  };
  const Case cases[] = {
      {1, {100, 0, 0, 0, 100, 0, 0}, 0, "new moon"},
      {1, {280, 0, 0, 0, 100, 0, 0}, 180, "full moon"},
      {1, {10, 0, 0, 0, 350, 0, 0}, 20, "crescent across 0"},
      {3, in(200, 200, 0.723), 0, "Venus on the Earth's side of the Sun"},
      {3, in(20, 200, 0.723), 180, "Venus behind the Sun"},
      {2, in(200.5, 200, 0.387), 0.5 + 0.5 * 0.387 / 0.613, "Mercury just past inferior conjunction"},
      {4, in(200, 200), 0, "Mars in opposition"},
      {4, in(20, 200), 180, "Mars in conjunction"},
      {5, in(110, 200, 5.2), 90 + RadToDeg * std::asin(1 / std::hypot(1.0, 5.2 * CosD(1.5))),
       "Jupiter in quadrature"},
  };
  for (const Case& k : cases) EXPECT_NEAR(PhaseAngle(k.Body, k.In), k.Expected, 1e-3) << k.What;

  EXPECT_EQ(PhaseAngle(1, {NotComputed, 0, 0, 0, 100, 0, 0}), NotComputed);
  EXPECT_EQ(PhaseAngle(4, in(NotComputed, 200)), NotComputed);
  EXPECT_EQ(PhaseAngle(4, {0, 200, 1.5, NotComputed, 0, 200, 1}), NotComputed);
  EXPECT_EQ(PhaseAngle(4, {0, 200, 1.5, 1.5, 0, 200, NotComputed}), NotComputed);
  EXPECT_EQ(PhaseAngle(4, {0, 200, 0, 1.0, 0, 200, 1.0}), NotComputed);  // at the Earth's own place
  for (int body : {0, 10, -1}) EXPECT_EQ(PhaseAngle(body, in(200, 20)), NotComputed) << body;
}

TEST(CalcPhases, EveryBodyWithAHeliocentricPlace) {
  TChartRec c;
  c.Lon.fill(NotComputed);
  c.HelioLon.fill(NotComputed);
  c.HelioLat.fill(NotComputed);
  c.HelioDist.fill(NotComputed);
  c.Phase.fill(5);
  c.Lon[0] = 100;
  c.Lon[1] = 190;
  c.HelioLon[0] = 280;
  c.HelioDist[0] = 1.0;
  c.HelioLon[6] = 280;
  c.HelioLat[6] = 2;
  c.HelioDist[6] = 9.5;
  CalcPhases(c);
  EXPECT_EQ(c.Phase[0], 0);
  EXPECT_NEAR(c.Phase[1], 90, 1e-9);
  EXPECT_NEAR(c.Phase[6], 0, 1e-9);  // Saturn in opposition
  for (int i : {2, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(c.Phase[i], NotComputed) << i;
}

}  // namespace

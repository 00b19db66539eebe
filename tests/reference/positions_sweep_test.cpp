// Body positions against an independent ephemeris (JPL-based files), at the system's own dynamical
// time so that the theories are measured and not Delta T. Planets and the Sun: apparent geocentric
// places of date (the reference's default); the Moon: geometric with nutation, as the chart has it.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/calendar.h"
#include "engine/epochs.h"
#include "engine/positions.h"
#include "engine/settings.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

class PositionsReference : public ReferenceEphemerisTest {
 protected:
  // Longitude and latitude of the reference at the system's dynamical moment tDyn (from 1900).
  static void Place(double tDyn, int ipl, int flags, double& lon, double& lat) {
    lon = lat = 0;  // a failed assertion returns from here only
    double xx[6];
    char err[AS_MAXCH];
    const int ret = swe_calc(JulianDay1900 + DaysPerCentury * tDyn, ipl, SEFLG_SWIEPH | flags, xx, err);
    ASSERT_GE(ret, 0) << err;
    ASSERT_TRUE(ret & SEFLG_SWIEPH) << "reference fell back from its data files: " << err;
    lon = xx[0];
    lat = xx[1];
  }
};

double ArcSecDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::fabs(d) * 3600;
}

struct BodyCase {
  const char* Name;
  int Body;  // object code
  int Ipl;   // reference body
  double FromT, ToT;
  double BoundLon;  // seconds of arc
};

// Bounds: the envelope of the series themselves, measured, with a margin.
const BodyCase Bodies[] = {
    {"Sun", 0, SE_SUN, -3.0, 2.0, 5},          {"Mercury", 2, SE_MERCURY, -3.0, 2.0, 10},
    {"Venus", 3, SE_VENUS, -3.0, 2.0, 15},     {"Mars", 4, SE_MARS, -3.0, 2.0, 15},
    {"Jupiter", 5, SE_JUPITER, -3.0, 2.0, 10}, {"Saturn", 6, SE_SATURN, -3.0, 2.0, 20},
    {"Uranus", 7, SE_URANUS, -2.999, 2.0, 15}, {"Neptune", 8, SE_NEPTUNE, -2.999, 2.0, 35},
    {"Pluto", 9, SE_PLUTO, -0.1, 2.0, 20},
};

constexpr int Samples = 1500;

TEST_F(PositionsReference, ApparentPlacesOfSunAndPlanets) {
  for (const BodyCase& b : Bodies) {
    std::mt19937_64 rng(20240601 + b.Body);
    std::uniform_real_distribution<double> pick(b.FromT, b.ToT);
    double maxLon = 0, maxLat = 0, maxEqu = 0, worstT = 0;
    for (int i = 0; i < Samples; ++i) {
      const double T = pick(rng);
      const double tDyn = ApplyDeltaT(T, Settings().DeltaTMode);
      if (tDyn < -3.0 && (b.Body == 7 || b.Body == 8)) continue;  // the older theory's range
      TPositionContext ctx;
      const TSunPlace sun = SunPosition(ctx, T, Settings());
      double lon, lat, ra, decl;
      if (b.Body == 0) {
        lon = sun.Lon;
        lat = sun.Lat;
        ra = sun.RA;
        decl = sun.Decl;
      } else {
        const TPlanetPlace p = PlanetPosition(ctx, b.Body, T, Settings());
        lon = p.Lon;
        lat = p.Lat;
        ra = p.RA;
        decl = p.Decl;
      }
      double rl, rb;
      Place(tDyn, b.Ipl, 0, rl, rb);
      const double e = ArcSecDiff(lon, rl);
      if (e > maxLon) {
        maxLon = e;
        worstT = T;
      }
      maxLat = std::fmax(maxLat, std::fabs(lat - rb) * 3600);
      // The chart keeps the equatorial place too (altitudes, mundane positions).
      double ra0, decl0;
      Place(tDyn, b.Ipl, SEFLG_EQUATORIAL, ra0, decl0);
      const double dRA = ArcSecDiff(ra, ra0) * std::cos(decl0 * 0.017453292519943295);
      maxEqu = std::fmax(maxEqu, std::fmax(dRA, std::fabs(decl - decl0) * 3600));
    }
    std::printf("%-8s max |dLon| %6.2f\" (T %.4f)  max |dLat| %6.2f\"  max equatorial %6.2f\"\n", b.Name, maxLon,
                worstT, maxLat, maxEqu);
    EXPECT_LE(maxLon, b.BoundLon) << b.Name;
    EXPECT_LE(maxLat, b.BoundLon) << b.Name;
    EXPECT_LE(maxEqu, b.BoundLon) << b.Name;
  }
}

// With true positions chosen the planets are the geometric sum, as the reference's true positions.
TEST_F(PositionsReference, GeometricPlacesWhenChosen) {
  TSettings s;
  s.ApparentPositions = 0;
  for (const BodyCase& b : Bodies) {
    std::mt19937_64 rng(20240701 + b.Body);
    std::uniform_real_distribution<double> pick(b.FromT, b.ToT);
    double maxLon = 0;
    for (int i = 0; i < Samples / 5; ++i) {
      const double T = pick(rng);
      const double tDyn = ApplyDeltaT(T, s.DeltaTMode);
      if (tDyn < -3.0 && (b.Body == 7 || b.Body == 8)) continue;
      TPositionContext ctx;
      const TSunPlace sun = SunPosition(ctx, T, s);
      const double lon = b.Body == 0 ? sun.Lon : PlanetPosition(ctx, b.Body, T, s).Lon;
      double rl, rb;
      Place(tDyn, b.Ipl, SEFLG_TRUEPOS, rl, rb);
      maxLon = std::fmax(maxLon, ArcSecDiff(lon, rl));
    }
    std::printf("%-8s geometric max |dLon| %6.2f\"\n", b.Name, maxLon);
    EXPECT_LE(maxLon, b.BoundLon) << b.Name;
  }
}

TEST_F(PositionsReference, MoonGeometricWithNutation) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> pick(-3.0, 2.0);
  double maxEarly = 0, maxLate = 0, maxLat = 0;
  for (int i = 0; i < 3 * Samples; ++i) {
    const double T = pick(rng);
    const double tDyn = ApplyDeltaT(T, Settings().DeltaTMode);
    const TMoonPlace m = MoonPosition(T, Settings());
    double rl, rb;
    Place(tDyn, SE_MOON, SEFLG_TRUEPOS, rl, rb);
    const double e = ArcSecDiff(m.Lon, rl);
    (T >= -0.1 ? maxLate : maxEarly) = std::fmax(T >= -0.1 ? maxLate : maxEarly, e);
    maxLat = std::fmax(maxLat, std::fabs(m.Lat - rb) * 3600);
  }
  std::printf("Moon     max |dLon| %6.2f\" after 1890, %6.2f\" before; max |dLat| %6.2f\"\n", maxLate, maxEarly,
              maxLat);
  EXPECT_LE(maxLate, 10);
  EXPECT_LE(maxEarly, 60);
  EXPECT_LE(maxLat, 60);
}

// Before 1600 the longitudes of Uranus and Neptune come from the older theory.
TEST_F(PositionsReference, OlderTheoryOfUranusAndNeptune) {
  std::mt19937_64 rng(20240621);
  std::uniform_real_distribution<double> pick(-4.0, -3.0);
  double maxU = 0, maxN = 0;
  int used = 0;
  for (int i = 0; i < Samples; ++i) {
    const double T = pick(rng);
    const double tDyn = ApplyDeltaT(T, Settings().DeltaTMode);
    if (tDyn >= -3.0) continue;
    ++used;
    TPositionContext ctx;
    SunPosition(ctx, T, Settings());
    for (int body : {7, 8}) {
      const TPlanetPlace p = PlanetPosition(ctx, body, T, Settings());
      double rl, rb;
      Place(tDyn, body == 7 ? SE_URANUS : SE_NEPTUNE, 0, rl, rb);
      double& worst = body == 7 ? maxU : maxN;
      worst = std::fmax(worst, ArcSecDiff(p.Lon, rl));
    }
  }
  std::printf("older theory 1500-1600: Uranus %6.2f\", Neptune %6.2f\"\n", maxU, maxN);
  EXPECT_GT(used, Samples / 2);
  EXPECT_LE(maxU, 90);
  EXPECT_LE(maxN, 90);
}

}  // namespace

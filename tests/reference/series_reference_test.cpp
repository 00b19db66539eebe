// The Sun, Moon and planet series against the Swiss Ephemeris (JPL-based data files), at equal
// dynamical time, geometric, mean equinox of date; the planets heliocentric. Measures the theories
// themselves: no Delta T, light time or aberration enters either side.
#include <gtest/gtest.h>

#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/moon.h"
#include "engine/planets.h"
#include "engine/sun.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

constexpr double J2000 = 2451545.0;
constexpr double EarthRadiusAu = 6378.14 / 149597870.7;

class SeriesReference : public ReferenceEphemerisTest {};

// Reference place (longitude or right ascension, latitude or declination, distance). Fails the
// test when the library fell back to its analytic mode, which it does silently without data files.
bool Reference(double jdTT, int body, int flags, double out[6]) {
  char err[AS_MAXCH] = "";
  const int got = swe_calc(jdTT, body, SEFLG_SWIEPH | flags, out, err);
  EXPECT_GE(got, 0) << err;
  EXPECT_TRUE(got & SEFLG_SWIEPH) << "no ephemeris files in " << ReferenceEphemerisFolder() << ": " << err;
  return got >= 0 && (got & SEFLG_SWIEPH);
}

double ArcsecDiff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d) * 3600.0;
}

// Fixed-seed dates, uniform in Julian day TT between two Gregorian years.
std::vector<double> SampleDates(int fromYear, int toYear, int count, unsigned seed) {
  const double jd0 = swe_julday(fromYear, 1, 1, 0.0, SE_GREG_CAL);
  const double jd1 = swe_julday(toYear, 1, 1, 0.0, SE_GREG_CAL);
  std::mt19937_64 rng(seed);
  std::vector<double> dates;
  for (int i = 0; i < count; ++i) {
    const double u = double(rng() >> 11) * 0x1.0p-53;
    dates.push_back(jd0 + u * (jd1 - jd0));
  }
  return dates;
}

using TSeries = void (*)(double, double&, double&, double&);

struct TBodyCase {
  const char* Name;
  int Body;
  TSeries Series;
  int Flags;
  double AuPerUnit;  // the series' distance unit in AU
  int FromYear;
  // Bounds in arcseconds (longitude, latitude) and AU (distance). The distance bounds are the
  // measured maxima plus about 25%: the angles alone would not notice a fault in a radius column.
  double BoundLon, BoundLat, BoundR;
  // Tighter longitude bound from LateYear on (0: none).
  int LateYear;
  double BoundLonLate;
};

constexpr int Geo = SEFLG_TRUEPOS | SEFLG_NONUT;
constexpr int Helio = SEFLG_HELCTR | SEFLG_TRUEPOS | SEFLG_NONUT;

const TBodyCase Bodies[] = {
    {"Sun", SE_SUN, Sun200, Geo, 1.0, 1600, 5, 5, 3e-6, 0, 0},
    {"Moon", SE_MOON, Moon, Geo, EarthRadiusAu, 1600, 60, 5, 1.5e-7, 1890, 10},
    {"Mercury", SE_MERCURY, HelioMercury, Helio, 1.0, 1600, 8, 5, 4e-6, 0, 0},
    {"Venus", SE_VENUS, HelioVenus, Helio, 1.0, 1600, 4, 5, 2.5e-6, 0, 0},
    {"Mars", SE_MARS, HelioMars, Helio, 1.0, 1600, 6, 5, 1.2e-5, 0, 0},
    {"Jupiter", SE_JUPITER, HelioJupiter, Helio, 1.0, 1600, 12, 5, 1e-4, 0, 0},
    {"Saturn", SE_SATURN, HelioSaturn, Helio, 1.0, 1600, 25, 5, 2e-4, 0, 0},
    {"Uranus", SE_URANUS, HelioUranus, Helio, 1.0, 1600, 20, 5, 3e-4, 0, 0},
    {"Neptune", SE_NEPTUNE, HelioNeptune, Helio, 1.0, 1600, 40, 5, 1.5e-3, 0, 0},
    {"Pluto", SE_PLUTO, HelioPluto, Helio, 1.0, 1890, 20, 5, 7e-4, 0, 0},
};

TEST_F(SeriesReference, EclipticPlacesOverFiveCenturies) {
  for (const TBodyCase& c : Bodies) {
    double maxLon = 0, maxLonLate = 0, maxLat = 0, maxR = 0;
    const double lateJd = c.LateYear ? swe_julday(c.LateYear, 1, 1, 0.0, SE_GREG_CAL) : 0.0;
    for (double jd : SampleDates(c.FromYear, 2100, 2400, 20260101u + unsigned(c.Body))) {
      double ref[6];
      if (!Reference(jd, c.Body, c.Flags, ref)) return;
      double L, B, R;
      c.Series((jd - J2000) / 36525.0, L, B, R);
      const double dLon = ArcsecDiff(L, ref[0]);
      maxLon = std::max(maxLon, dLon);
      if (c.LateYear && jd >= lateJd) maxLonLate = std::max(maxLonLate, dLon);
      maxLat = std::max(maxLat, std::fabs(B - ref[1]) * 3600.0);
      maxR = std::max(maxR, std::fabs(R * c.AuPerUnit - ref[2]));
    }
    std::printf("%-8s max error: longitude %6.2f\"", c.Name, maxLon);
    if (c.LateYear) std::printf(" (%.2f\" from %d)", maxLonLate, c.LateYear);
    std::printf(", latitude %5.2f\", distance %.2e AU\n", maxLat, maxR);
    EXPECT_LE(maxLon, c.BoundLon) << c.Name;
    if (c.LateYear) {
      EXPECT_LE(maxLonLate, c.BoundLonLate) << c.Name;
    }
    EXPECT_LE(maxLat, c.BoundLat) << c.Name;
    EXPECT_LE(maxR, c.BoundR) << c.Name;
  }
}

// The equatorial reductions: mean obliquity and nutation turn the ecliptic place into the true
// equatorial place of date.
TEST_F(SeriesReference, EquatorialPlacesOfDate) {
  double maxRa = 0, maxDecl = 0, maxSunRa = 0, maxSunDecl = 0;
  for (double jd : SampleDates(1600, 2100, 2000, 7u)) {
    const double T = (jd - J2000) / 36525.0;
    double ref[6];
    if (!Reference(jd, SE_MOON, SEFLG_TRUEPOS | SEFLG_EQUATORIAL, ref)) return;
    double ra, decl, r;
    MoonEqu(T, ra, decl, r);
    maxRa = std::max(maxRa, ArcsecDiff(ra, ref[0]) * CosD(decl));
    maxDecl = std::max(maxDecl, std::fabs(decl - ref[1]) * 3600.0);

    if (!Reference(jd, SE_SUN, SEFLG_TRUEPOS | SEFLG_EQUATORIAL, ref)) return;
    double L, B, R, x, y, z;
    Sun200(T, L, B, R);
    CartFromPolar(R, B, L, x, y, z);
    EclEqu(T, x, y, z);
    NutEqu(T, x, y, z);
    PolarFromCart(x, y, z, r, decl, ra);
    maxSunRa = std::max(maxSunRa, ArcsecDiff(ra, ref[0]) * CosD(decl));
    maxSunDecl = std::max(maxSunDecl, std::fabs(decl - ref[1]) * 3600.0);
  }
  std::printf("MoonEqu  max error: right ascension %6.2f\" (on the sky), declination %6.2f\"\n", maxRa, maxDecl);
  std::printf("Sun eq.  max error: right ascension %6.2f\" (on the sky), declination %6.2f\"\n", maxSunRa,
              maxSunDecl);
  // Measured 33.8", 14.1", 2.9" and 1.1" (1600-2100), plus about 20%.
  EXPECT_LE(maxRa, 40.0);
  EXPECT_LE(maxDecl, 17.0);
  EXPECT_LE(maxSunRa, 3.5);
  EXPECT_LE(maxSunDecl, 1.4);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/planets.h"

namespace {

using THelio = void (*)(double, double&, double&, double&);

struct TPlanetCase {
  const char* Name;
  THelio Series;
  double T;
  double L, B, R;
  double TolAngle, TolR;  // half a unit of the last published decimal
};

// The Venus moment is 1992 December 20, 0h TT; its T must come from the Julian day exactly.
const double VenusT = (2448976.5 - 2451545.0) / 36525.0;

const TPlanetCase PublishedCases[] = {
    {"Mercury", HelioMercury, 0.0, 253.7830, -3.0225, 0.466472, 5e-5, 5e-7},
    {"Mercury", HelioMercury, -1.0, 199.6826, 3.2423, 0.418344, 5e-5, 5e-7},
    {"Venus", HelioVenus, 0.0, 182.6030, 3.2646, 0.720212, 5e-5, 5e-7},
    {"Venus", HelioVenus, -1.0, 342.3401, -3.3877, 0.727472, 5e-5, 5e-7},
    {"Venus", HelioVenus, VenusT, 26.1141, -2.6207, 0.724602, 5e-5, 5e-7},
    {"Mars", HelioMars, 0.0, 359.4475, -1.4196, 1.391204, 5e-5, 5e-7},
    {"Mars", HelioMars, -1.0, 286.1465, -1.5582, 1.421873, 5e-5, 5e-7},
    {"Jupiter", HelioJupiter, 0.0, 36.294834, -1.174690, 4.9653972, 5e-7, 5e-8},
    {"Jupiter", HelioJupiter, -1.0, 234.497747, 0.924950, 5.3850295, 5e-7, 5e-8},
    {"Saturn", HelioSaturn, 0.0, 45.721534, -2.303235, 9.1838338, 5e-7, 5e-8},
    {"Saturn", HelioSaturn, -1.0, 266.498951, 1.104341, 10.0668522, 5e-7, 5e-8},
    {"Uranus", HelioUranus, 0.0, 316.416993, -0.684772, 19.9240656, 5e-7, 5e-8},
    {"Uranus", HelioUranus, -1.0, 248.650345, 0.066319, 18.9928600, 5e-7, 5e-8},
    {"Neptune", HelioNeptune, 0.0, 303.932959, 0.241714, 30.1202783, 5e-7, 5e-8},
    {"Neptune", HelioNeptune, -1.0, 85.693022, -1.258202, 29.8708018, 5e-7, 5e-8},
    {"Pluto", HelioPluto, 0.0, 250.545487, 11.161380, 30.2235143, 5e-7, 5e-8},
    {"Pluto", HelioPluto, -1.0, 75.753088, -9.591300, 46.9605374, 5e-7, 5e-8},
};

TEST(PlanetSeries, PublishedValues) {
  for (const auto& c : PublishedCases) {
    double L, B, R;
    c.Series(c.T, L, B, R);
    EXPECT_NEAR(L, c.L, c.TolAngle) << c.Name << " T=" << c.T;
    EXPECT_NEAR(B, c.B, c.TolAngle) << c.Name << " T=" << c.T;
    EXPECT_NEAR(R, c.R, c.TolR) << c.Name << " T=" << c.T;
  }
}

TEST(PlanetSeries, LongitudeStaysInRangeForAnyT) {
  const THelio all[] = {HelioMercury, HelioVenus,  HelioMars,    HelioJupiter,
                        HelioSaturn,  HelioUranus, HelioNeptune, HelioPluto};
  for (THelio series : all) {
    for (double T = -20.0; T <= 20.0; T += 0.0173) {
      double L, B, R;
      series(T, L, B, R);
      EXPECT_GE(L, 0.0) << T;
      EXPECT_LT(L, 360.0) << T;
    }
  }
}

// Pluto's own series at J2000 is referred to 1950.0; precession must bring it to the published
// place of date.
TEST(PrecessPluto, ToTheEquinoxOfDate) {
  double L = 249.846753, B = 11.167702;
  PrecessPluto(0.0, L, B);
  EXPECT_NEAR(L, 250.545487, 2e-6);
  EXPECT_NEAR(B, 11.161380, 2e-6);
}

// At 1950.0 nothing turns, so every place comes back as it went in; the longitudes near the node
// +-90 degrees put X on either side of zero, where the one-argument arctangent changes branch.
TEST(PrecessPluto, IdentityAt1950OnBothBranches) {
  const double nodeDeg = 3.044 * 57.2957795;
  const double longitudes[] = {0.0,
                               1e-9,
                               90.0,
                               179.9,
                               359.999999,
                               nodeDeg - 90.0,
                               nodeDeg - 90.0 + 1e-9,
                               nodeDeg - 90.0 - 1e-9,
                               nodeDeg + 90.0 - 360.0 + 1e-9,
                               nodeDeg + 90.0 - 360.0 - 1e-9};
  for (double lon : longitudes) {
    for (double lat : {-17.0, 0.0, 12.5}) {
      double L = lon, B = lat;
      PrecessPluto(-0.5, L, B);
      double diff = L - lon;
      if (diff > 180.0) diff -= 360.0;
      if (diff < -180.0) diff += 360.0;
      // The degree and circle constants of the series agree to about 1e-7 degrees only.
      EXPECT_NEAR(diff, 0.0, 1e-6) << lon << "," << lat;
      EXPECT_NEAR(B, lat, 1e-6) << lon << "," << lat;
      EXPECT_GE(L, 0.0);
      EXPECT_LT(L, 360.0);
    }
  }
}

}  // namespace

#include "engine/transforms.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/calendar.h"

TEST(SiderealTime, NoonOfTheEpochReadsTwelveHoursPastTheConstant) {
  // JD 2415020.0 is noon, so the clock hours add 12 to the constant.
  EXPECT_NEAR(SiderealTime(0.0, 0.0), 18.6460659, 1e-12);
}

TEST(SiderealTime, LongitudeAddsItsHoursBeforeTheReduction) {
  for (double T : {-3.0, 0.0, 0.37, 1.0, 1.9}) {
    const double base = SiderealTime(T, 0.0);
    EXPECT_NEAR(SiderealTime(T, 180.0), std::fmod(base + 12.0, 24.0), 1e-9) << T;
    EXPECT_NEAR(SiderealTime(T, -90.0), std::fmod(base + 18.0, 24.0), 1e-9) << T;
    EXPECT_GE(base, 0.0);
    EXPECT_LT(base, 24.0);
  }
}

TEST(SiderealTime, OneSolarDayAddsTheSiderealExcess) {
  // 2400.051262 hours per century is 3 min 56.555 s per day.
  const double T = 0.9;
  const double gain = std::fmod(SiderealTime(T + DaysToCent, 0.0) - SiderealTime(T, 0.0) + 24.0, 24.0);
  EXPECT_NEAR(gain * 3600.0, 2400.051262 * 3600.0 * DaysToCent, 1e-3);
}

TEST(EclToEqu, SolsticePointHasTheObliquityAsDeclination) {
  double ra, dec;
  EclToEqu(ra, dec, 90.0, 0.0, 1.0);
  EXPECT_NEAR(ra, 90.0, 1e-12);
  EXPECT_NEAR(dec, TrueObliquity(1.0), 1e-12);
}

TEST(EclToEqu, EclipticPoleAndQuadrants) {
  const double eps = TrueObliquity(0.5);
  struct Row {
    double Lambda, Beta, Ra, Dec;
  } rows[] = {
      {0.0, 0.0, 0.0, 0.0},
      {180.0, 0.0, 180.0, 0.0},
      {270.0, 0.0, 270.0, -eps},
      {0.0, 90.0, 270.0, 90.0 - eps},  // the ecliptic pole
  };
  for (const Row& r : rows) {
    double ra, dec;
    EclToEqu(ra, dec, r.Lambda, r.Beta, 0.5);
    EXPECT_NEAR(ra, r.Ra, 1e-9) << r.Lambda << " " << r.Beta;
    EXPECT_NEAR(dec, r.Dec, 1e-9) << r.Lambda << " " << r.Beta;
  }
}

TEST(TopocentricEcl, FarBodyStaysGeocentric) {
  double lon, lat;
  TopocentricEcl(lon, lat, 123.4, -2.5, 51.5, -0.1, 0.95, 1e9);
  EXPECT_NEAR(lon, 123.4, 1e-9);
  EXPECT_NEAR(lat, -2.5, 1e-9);
}

namespace {

// Ecliptic place of an equatorial direction (right ascension, declination) for obliquity eps.
void EclipticOf(double ra, double dec, double eps, double& lambda, double& beta) {
  const double x = CosD(dec) * CosD(ra), y = CosD(dec) * SinD(ra), z = SinD(dec);
  const double ye = y * CosD(eps) + z * SinD(eps), ze = -y * SinD(eps) + z * CosD(eps);
  lambda = ArcTan2Deg360(ye, x);
  beta = RadToDeg * std::asin(ze);
}

double Separation(double l1, double b1, double l2, double b2) {
  return RadToDeg * std::acos(SinD(b1) * SinD(b2) + CosD(b1) * CosD(b2) * CosD(l1 - l2));
}

}  // namespace

TEST(TopocentricEcl, ParallaxVanishesAtTheZenithAndIsFullAtTheHorizon) {
  const double T = 0.95, lonEast = 30.0, phi = 50.0, dist = 0.00257;  // a near Moon
  const double theta = 15.0 * SiderealTime(T, lonEast), eps = TrueObliquity(T);
  // The observer stands sin p off the centre of a unit sphere: a body at zenith distance z
  // moves by atan(sin p sin z / (1 - sin p cos z)).
  const double sp = SinD(0.00244277 / dist);
  auto shift = [sp](double z) { return RadToDeg * std::atan(sp * SinD(z) / (1 - sp * CosD(z))); };
  struct Row {
    double Ra, Dec, Shift;
  } rows[] = {
      {theta, phi, 0.0},                                 // zenith
      {theta + 90.0, 0.0, shift(90.0)},                  // east point of the horizon
      {theta - 90.0, 0.0, shift(90.0)},                  // west point
      {theta, phi - 60.0, shift(60.0)},                  // on the meridian
      {theta + 180.0, 90.0 - phi - 20.0, shift(110.0)},  // below the pole, under the horizon
  };
  for (const Row& r : rows) {
    double lambda, beta, lon, lat;
    EclipticOf(r.Ra, r.Dec, eps, lambda, beta);
    TopocentricEcl(lon, lat, lambda, beta, phi, lonEast, T, dist);
    EXPECT_NEAR(Separation(lambda, beta, lon, lat), r.Shift, 1e-9) << r.Ra << " " << r.Dec;
  }
}

TEST(TopocentricEcl, ZeroDivisorThrows) {
  // At the ecliptic pole seen from the pole with a parallax of 90 degrees both terms of x cancel.
  const double T = 0.3, lonEast = 10.0;
  const double theta = 15.0 * SiderealTime(T, lonEast);
  double lon, lat;
  EXPECT_THROW(TopocentricEcl(lon, lat, theta, 90.0, 90.0, lonEast, T, 0.00244277 / 90.0), ArithmeticError);
}

TEST(ArcSinCos, ExactEndsAndDomain) {
  EXPECT_EQ(ArcSinSafe(1.0), M_PI / 2);
  EXPECT_EQ(ArcSinSafe(-1.0), -M_PI / 2);
  EXPECT_EQ(ArcCosSafe(0.0), M_PI / 2);
  EXPECT_DOUBLE_EQ(ArcCosSafe(-1.0), M_PI);
  EXPECT_EQ(ArcCosSafe(1.0), 0.0);
  for (double x : {-0.9, -0.3, 0.2, 0.7, 0.999}) {
    EXPECT_NEAR(ArcSinSafe(x), std::asin(x), 1e-15) << x;
    EXPECT_NEAR(ArcCosSafe(x), std::acos(x), 1e-15) << x;
  }
  for (double x : {1.0000001, -1.0000001, 2.0, std::nan("")}) {
    EXPECT_THROW(ArcSinSafe(x), ArithmeticError) << x;
    EXPECT_THROW(ArcCosSafe(x), ArithmeticError) << x;
  }
}

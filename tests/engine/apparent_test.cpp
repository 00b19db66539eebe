#include "engine/apparent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The Sun alone at 0 degrees, 1 AU, J2000.0: its aberration and its velocity are known numbers.
TEST(GeocentricPosVel, SunAloneAtJ2000) {
  struct Case {
    int Kind;
    double X, Y;
  };
  const Case cases[] = {
      {PlaceGeometric, 1.0, 0.0},
      {PlaceAstrometric, 1.0, 0.0},
      {PlaceApparent, 1.0000000716, -0.0001027364},
      {7, 1.0, 0.0},  // unknown kinds act as geometric
  };
  for (const Case& c : cases) {
    const TGeoPosVel g = GeocentricPosVel(0.0, 0, 0, 0, 0, 0, 1, TheoryNone, c.Kind);
    EXPECT_DOUBLE_EQ(g.XS, 1.0);
    EXPECT_EQ(g.YS, 0.0);
    EXPECT_NEAR(g.X, c.X, 1e-10) << c.Kind;
    EXPECT_NEAR(g.Y, c.Y, 1e-10) << c.Kind;
    EXPECT_EQ(g.Z, 0.0);
    EXPECT_NEAR(g.VX, -0.0000123908, 1e-10);
    EXPECT_NEAR(g.VY, 0.0177744639, 1e-10);
    EXPECT_EQ(g.VZ, 0.0);
  }
  // 21.19 seconds of arc behind the geometric place.
  const TGeoPosVel g = GeocentricPosVel(0.0, 0, 0, 0, 0, 0, 1, TheoryNone, PlaceApparent);
  EXPECT_NEAR(std::atan2(g.Y, g.X) * 206264.806, -21.19, 0.01);
}

TEST(GeocentricPosVel, GeometricIsThePlainSum) {
  const double t = -0.37;
  const TGeoPosVel g = GeocentricPosVel(t, 123.4, -1.2, 1.52, 301.7, 0.0002, 0.987, TheoryMars, PlaceGeometric);
  EXPECT_EQ(g.X, g.XP + g.XS);
  EXPECT_EQ(g.Y, g.YP + g.YS);
  EXPECT_EQ(g.Z, g.ZP + g.ZS);
  EXPECT_DOUBLE_EQ(g.Delta0, std::sqrt(g.X * g.X + g.Y * g.Y + g.Z * g.Z));
}

TEST(GeocentricPosVel, VelocityDoesNotDependOnTheKind) {
  for (int planet = 0; planet <= 9; ++planet) {
    const TGeoPosVel a = GeocentricPosVel(0.42, 77.0, 1.1, 5.2, 200.0, 0.0, 1.01, planet, 0);
    for (int kind : {1, 2}) {
      const TGeoPosVel b = GeocentricPosVel(0.42, 77.0, 1.1, 5.2, 200.0, 0.0, 1.01, planet, kind);
      EXPECT_EQ(a.VX, b.VX);
      EXPECT_EQ(a.VY, b.VY);
      EXPECT_EQ(a.VZ, b.VZ);
    }
  }
}

TEST(GeocentricPosVel, EarthHasNoGeocentricPlace) {
  for (int kind : {0, 1, 2}) {
    const TGeoPosVel g = GeocentricPosVel(0.1, 100.0, 0.0, 1.0, 280.0, 0.0, 1.0, TheoryEarth, kind);
    EXPECT_EQ(g.X, 0.0);
    EXPECT_EQ(g.Y, 0.0);
    EXPECT_EQ(g.Z, 0.0);
    EXPECT_EQ(g.Delta0, 0.0);
    EXPECT_NE(g.VX, 0.0);  // the velocities are still formed
  }
}

// Numbers outside 0..9 have no rates: astrometric equals geometric, apparent corrects by the Earth alone.
TEST(GeocentricPosVel, UnknownPlanetMovesOnlyWithTheEarth) {
  for (int planet : {-1, 10}) {
    const TGeoPosVel geo = GeocentricPosVel(0.0, 40.0, 1.0, 2.0, 0, 0, 1, planet, PlaceGeometric);
    const TGeoPosVel ast = GeocentricPosVel(0.0, 40.0, 1.0, 2.0, 0, 0, 1, planet, PlaceAstrometric);
    const TGeoPosVel app = GeocentricPosVel(0.0, 40.0, 1.0, 2.0, 0, 0, 1, planet, PlaceApparent);
    EXPECT_EQ(ast.X, geo.X);
    EXPECT_EQ(ast.Y, geo.Y);
    EXPECT_EQ(ast.Z, geo.Z);
    const double f = 0.00578 * geo.Delta0;  // light time in days; VX is already in AU per day
    EXPECT_NEAR(app.X, geo.X - f * geo.VX, 1e-15);
    EXPECT_NEAR(app.Y, geo.Y - f * geo.VY, 1e-15);
    EXPECT_EQ(app.Z, geo.Z);
  }
}

// The apparent place is the geometric one moved back along the relative velocity for the light time.
TEST(GeocentricPosVel, ApparentShiftIsLightTimeTimesRelativeVelocity) {
  const TGeoPosVel geo = GeocentricPosVel(0.2, 10.0, 1.5, 1.4, 190.0, 0.0, 1.0, TheoryMars, 0);
  const TGeoPosVel app = GeocentricPosVel(0.2, 10.0, 1.5, 1.4, 190.0, 0.0, 1.0, TheoryMars, 2);
  const double f = 0.00578 * geo.Delta0;
  EXPECT_NEAR(app.X, geo.X - f * geo.VX, 1e-15);
  EXPECT_NEAR(app.Y, geo.Y - f * geo.VY, 1e-15);
  EXPECT_NEAR(app.Z, geo.Z - f * geo.VZ, 1e-15);
}

TEST(CartFromPolarVel, PoleAndEquator) {
  double x, y, z, vx, vy, vz;
  CartFromPolarVel(37.0, 90.0, 2.0, 0.3, 0.0, 0.7, x, y, z, vx, vy, vz);
  EXPECT_NEAR(x, 0.0, 1e-15);
  EXPECT_NEAR(y, 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(z, 2.0);
  EXPECT_DOUBLE_EQ(vz, 0.7);

  // On the equator at 90 degrees a pure longitude rate moves along -x with speed R dL.
  CartFromPolarVel(90.0, 0.0, 3.0, 0.5, 0.0, 0.0, x, y, z, vx, vy, vz);
  EXPECT_NEAR(vx, -1.5, 1e-12);
  EXPECT_NEAR(vy, 0.0, 1e-12);
  EXPECT_NEAR(vz, 0.0, 1e-12);
}

// The velocity from the chain rule matches a numerical derivative of the position.
TEST(CartFromPolarVel, MatchesNumericalDerivative) {
  const double L = 123.0, B = -4.0, R = 1.7, dL = 0.01, dB = -0.002, dR = 0.03, h = 1e-6;
  double x0, y0, z0, x1, y1, z1, vx, vy, vz, u, v, w;
  CartFromPolarVel(L, B, R, dL, dB, dR, x0, y0, z0, vx, vy, vz);
  CartFromPolarVel(L + dL * h * 57.29577951308232, B + dB * h * 57.29577951308232, R + dR * h, 0, 0, 0, x1, y1, z1,
                   u, v, w);
  EXPECT_NEAR((x1 - x0) / h, vx, 1e-6);
  EXPECT_NEAR((y1 - y0) / h, vy, 1e-6);
  EXPECT_NEAR((z1 - z0) / h, vz, 1e-6);
}

TEST(ArgumentTables, BodiesAndKinds) {
  const int want[10] = {0, 0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int body = 0; body < 10; ++body) EXPECT_EQ(TheoryPlanetOf(body), want[body]) << body;
  EXPECT_EQ(TheoryPlanetOf(-1), 0);
  EXPECT_EQ(TheoryPlanetOf(18), 0);
  EXPECT_EQ(PlaceKindOf(0), PlaceGeometric);
  EXPECT_EQ(PlaceKindOf(1), PlaceApparent);
  EXPECT_EQ(PlaceKindOf(255), PlaceGeometric);
}

}  // namespace

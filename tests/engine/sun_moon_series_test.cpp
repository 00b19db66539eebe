#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/moon.h"
#include "engine/sun.h"

namespace {

// Published values, each checked to half a unit of its last printed decimal.
struct TPlaceCase {
  const char* Name;
  void (*Series)(double, double&, double&, double&);
  double T;
  double L, B, R;
  double TolL, TolB, TolR;
};

TEST(SunAndMoon, PublishedValues) {
  const TPlaceCase cases[] = {
      {"Sun", Sun200, 0.0, 280.3775, 0.0002, 0.98333, 5e-5, 5e-5, 5e-6},  // J2000
      {"Sun", Sun200, -1.0, 279.6444, 0.0, 0.98327, 5e-5, 1e-3, 5e-6},    // no latitude published
      {"Moon", Moon, 0.0, 223.319, 5.171, 63.096, 5e-4, 5e-4, 5e-4},
      {"Moon", Moon, -1.0, 265.293, 0.462, 58.087, 5e-4, 5e-4, 5e-4},
  };
  for (const auto& c : cases) {
    double L, B, R;
    c.Series(c.T, L, B, R);
    EXPECT_NEAR(L, c.L, c.TolL) << c.Name << " " << c.T;
    EXPECT_NEAR(B, c.B, c.TolB) << c.Name << " " << c.T;
    EXPECT_NEAR(R, c.R, c.TolR) << c.Name << " " << c.T;
  }
}

// The fraction is taken of the whole argument, so negative T must not leave [0, 360).
TEST(SunAndMoon, LongitudeStaysInRangeForAnyT) {
  for (double T = -20.0; T <= 20.0; T += 0.0137) {
    double L, B, R;
    Sun200(T, L, B, R);
    EXPECT_GE(L, 0.0) << T;
    EXPECT_LT(L, 360.0) << T;
    Moon(T, L, B, R);
    EXPECT_GE(L, 0.0) << T;
    EXPECT_LT(L, 360.0) << T;
    MoonEqu(T, L, B, R);
    EXPECT_GE(L, 0.0) << T;
    EXPECT_LT(L, 360.0) << T;
  }
}

TEST(MoonEqu, KeepsTheDistance) {
  for (double T : {-3.5, -1.0, -0.2, 0.0, 0.37, 1.0}) {
    double lambda, beta, dist, ra, decl, r;
    Moon(T, lambda, beta, dist);
    MoonEqu(T, ra, decl, r);
    // First-order nutation stretches the vector by a few parts in 1e9.
    EXPECT_NEAR(r, dist, 1e-8 * dist) << T;
  }
}

TEST(EclEqu, RotatesByTheMeanObliquity) {
  const double eps = 23.43929111;
  double x = 0.0, y = 1.0, z = 0.0;
  EclEqu(0.0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_NEAR(y, CosD(eps), 1e-15);
  EXPECT_NEAR(z, SinD(eps), 1e-15);
  // x is the equinox direction and never moves; a century later the obliquity is 46.8" smaller.
  x = 1.0, y = 0.0, z = 1.0;
  EclEqu(1.0, x, y, z);
  EXPECT_DOUBLE_EQ(x, 1.0);
  const double eps1 = eps - (46.8150 + 0.00059 - 0.001813) / 3600.0;
  EXPECT_NEAR(y, -SinD(eps1), 1e-15);
  EXPECT_NEAR(z, CosD(eps1), 1e-15);
}

// Nutation moves a point by at most about 20" and leaves the length alone to first order.
TEST(NutEqu, SmallRotation) {
  for (double T : {-3.0, -0.5, 0.0, 0.25, 1.0}) {
    double x = 0.6, y = -0.48, z = 0.64;
    NutEqu(T, x, y, z);
    const double moved = std::sqrt((x - 0.6) * (x - 0.6) + (y + 0.48) * (y + 0.48) + (z - 0.64) * (z - 0.64));
    EXPECT_LT(moved, 20.0 / 206264.8) << T;
    EXPECT_GT(moved, 0.1 / 206264.8) << T;
    EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-8) << T;
  }
}

struct TPolarCase {
  double X, Y, Z;
  double R, Theta, Phi;
};

TEST(PolarFromCart, AxesAndOrigin) {
  const TPolarCase cases[] = {
      {-1, 0, 0, 1, 0, 180},
      {0, -1, 0, 1, 0, 270},
      {0, 0, 2, 2, 90, 0},
      {0, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    double r, theta, phi;
    PolarFromCart(c.X, c.Y, c.Z, r, theta, phi);
    EXPECT_DOUBLE_EQ(r, c.R);
    EXPECT_DOUBLE_EQ(theta, c.Theta);
    EXPECT_DOUBLE_EQ(phi, c.Phi);
  }
}

TEST(CartFromPolar, PoleIgnoresTheLongitude) {
  for (double phi : {0.0, 77.0, 180.0, 359.0}) {
    double x, y, z;
    CartFromPolar(2.0, 90.0, phi, x, y, z);
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_NEAR(y, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(z, 2.0);
  }
}

}  // namespace

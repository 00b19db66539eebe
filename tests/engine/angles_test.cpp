#include "engine/angles.h"

#include <gtest/gtest.h>

struct Atan2Case { double y, x, want; };

TEST(ArcTan2Deg, QuadrantsAndOrigin) {
  const Atan2Case cases[] = {
      {0, 0, 0}, {0, -1, 180}, {-1, 0, -90}, {1, 1, 45}, {1, 0, 90}, {-1, -1, -135}, {0, 1, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ArcTan2Deg(c.y, c.x), c.want, 1e-12) << c.y << "," << c.x;
}

TEST(Frac, RangeAndSign) {
  EXPECT_DOUBLE_EQ(Frac(-0.25), 0.75);
  EXPECT_DOUBLE_EQ(Frac(-1.0), 0.0);
  EXPECT_DOUBLE_EQ(Frac(2.5), 0.5);
  EXPECT_DOUBLE_EQ(SignedFrac(-0.25), -0.25);
  EXPECT_DOUBLE_EQ(SignedFrac(2.5), 0.5);
}

TEST(PolarFromCart, RoundTrip) {
  double x, y, z, r, th, ph;
  CartFromPolar(2.0, -30.0, 300.0, x, y, z);
  PolarFromCart(x, y, z, r, th, ph);
  EXPECT_NEAR(r, 2.0, 1e-12);
  EXPECT_NEAR(th, -30.0, 1e-10);
  EXPECT_NEAR(ph, 300.0, 1e-10);
}

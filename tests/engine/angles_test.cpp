/*
 * Checks the angle helpers: arc tangents in several ranges, reduction to a period, and distances,
 * directions and steps on a circle. The tables concentrate on the places where such functions
 * differ: the null vector, exact half circles, negative multiples of the period and the crossing
 * of 0 degrees. ModReal is also compared bit by bit with a plain reference reduction, because its
 * results must not change in even the last digit.
 */
#include "engine/angles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/chart_record.h"

struct Atan2Case {
  double Y, X, Want;
};

// The range is (-180, 180], so the negative x axis gives +180, and the null vector gives 0.
// ArcTan2Deg360 below answers 90 for the same null vector.
TEST(ArcTan2Deg180, QuadrantsAndOrigin) {
  const Atan2Case cases[] = {
      {0, 0, 0}, {0, -1, 180}, {-1, 0, -90}, {1, 1, 45}, {1, 0, 90}, {-1, -1, -135}, {0, 1, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(ArcTan2Deg180(c.Y, c.X), c.Want, 1e-12) << c.Y << "," << c.X;
}

TEST(Frac, RangeAndSign) {
  // Frac measures from the next lower whole number, so -0.25 gives 0.75; SignedFrac cuts towards
  // zero and keeps the sign.
  EXPECT_DOUBLE_EQ(Frac(-0.25), 0.75);
  EXPECT_DOUBLE_EQ(Frac(-1.0), 0.0);
  EXPECT_DOUBLE_EQ(Frac(2.5), 0.5);
  EXPECT_DOUBLE_EQ(SignedFrac(-0.25), -0.25);
  EXPECT_DOUBLE_EQ(SignedFrac(2.5), 0.5);
}

TEST(PolarFromCart, RoundTrip) {
  double x, y, z, r, th, ph;
  // The arguments are radius, latitude and longitude. A longitude of 300 also shows that the way
  // back returns 0 to 360 and not -60.
  CartFromPolar(2.0, -30.0, 300.0, x, y, z);
  PolarFromCart(x, y, z, r, th, ph);
  EXPECT_NEAR(r, 2.0, 1e-12);
  EXPECT_NEAR(th, -30.0, 1e-10);
  EXPECT_NEAR(ph, 300.0, 1e-10);
}

TEST(ArcTan2Deg360, FullCircleWithNinetyForTheNullVector) {
  struct Row {
    double Y, X, Deg;
  } rows[] = {{0, 0, 90},   {0, 1, 0},     {1, 1, 45},   {1, 0, 90},
              {0, -1, 180}, {-1, -1, 225}, {-1, 0, 270}, {-1, 1, 315}};
  for (const Row& r : rows) EXPECT_NEAR(ArcTan2Deg360(r.Y, r.X), r.Deg, 1e-12) << r.Y << " " << r.X;
}

// A negative whole multiple of the period gives the period itself, not 0: -360 and -720 both
// become 360, while +360 becomes 0.
TEST(ModReal, Cases) {
  struct Case {
    double X, Want;
  } cases[] = {{370, 10},     {-0.5, 359.5}, {-360, 360},    {360, 0},  {0, 0},
               {-359.5, 0.5}, {-720, 360},   {725.25, 5.25}, {-10, 350}};
  for (const auto& c : cases) EXPECT_NEAR(ModReal(360, c.X), c.Want, 1e-12) << c.X;
  EXPECT_NEAR(ModReal(24, -1.5), 22.5, 1e-12);
  EXPECT_THROW(ModReal(0, 1), std::invalid_argument);
}

// The reduction with the floor kept as a double throughout: whatever shortcut ModReal takes must give
// these very bits, also where its shortcut stops (t - 1 is no longer exact beyond 2^53).
static double ModRealByFmod(std::uint16_t n, double x) {
  const double t = std::trunc(x);
  if (x >= 0) return std::fmod(t, n) + (x - t);
  // For x = -0.5 and n = 360, t is 0, c is -1 and f is 0.5, which gives 359.5. For -360, c is -1
  // and f is 1, which gives 360. For -359.5, c is 0 and f alone, 0.5, is the result.
  const double c = std::fmod(t - 1.0, n);
  const double f = x - t + 1.0;
  return c != 0 ? c + f + n : f;
}

TEST(ModReal, SameBitsAsTheFloorInDoubles) {
  const double p52 = 4503599627370496.0, p53 = 2 * p52;
  std::vector<double> xs = {0.0,      -0.0,       359.99999999999994,
                            360.0,    -360.0,     -1e-300,
                            1e-300,   p52 - 1,    p52,
                            p52 + 1,  p53 - 1,    p53,
                            p53 * 2,  -p52 + 1,   -p52,
                            -p52 - 1, -p53 + 1,   -p53,
                            -p53 - 2, 1e17 + 0.5, -1e17,
                            1e300,    -1e300,     NotComputed};
  // Magnitudes grow by about a third per step from a thousandth to 1e20, in both signs, so values
  // with and without a fraction are covered on either side of 2^53.
  for (double m = 1e-3; m < 1e20; m = m * 1.37 + 0.731) {
    xs.push_back(m);
    xs.push_back(-m);
  }
  for (std::uint16_t n : {1, 24, 360, 65535})
    for (double x : xs) {
      const double got = ModReal(n, x), want = ModRealByFmod(n, x);
      // Comparing the bytes also tells -0.0 from 0.0, which == would treat as equal.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << n << " " << x << ": " << got << " vs " << want;
    }
  EXPECT_TRUE(std::isnan(ModReal(360, NAN)));
}

TEST(CircleTests, ForwardDistanceArcStep) {
  EXPECT_TRUE(IsForward(350, 10));
  EXPECT_FALSE(IsForward(10, 350));
  // Exactly half a circle ahead still counts as forward.
  EXPECT_TRUE(IsForward(10, 190));
  EXPECT_EQ(ArcDistance(-30), 30);
  EXPECT_EQ(ArcDistance(200), 160);
  EXPECT_EQ(ArcDistance(-360), 0);
  EXPECT_TRUE(IsOnArc(350, 5, 20));
  // The two ends may come in either order; the shorter arc between them is meant, with both ends
  // included.
  EXPECT_TRUE(IsOnArc(20, 5, 350));
  EXPECT_FALSE(IsOnArc(350, 180, 20));
  EXPECT_TRUE(IsOnArc(350, 350, 20));
  EXPECT_TRUE(IsOnArc(350, 20, 20));
  EXPECT_EQ(CycleStep(12, 12, 1), 1);
  EXPECT_EQ(CycleStep(5, 12, 1), 6);
  // A step of 255 goes one back, and from 1 that wraps to the top of the cycle.
  EXPECT_EQ(CycleStep(1, 12, 255), 12);
  EXPECT_EQ(CycleStep(5, 12, 255), 4);
  EXPECT_EQ(CycleStep(5, 12, 0), 5);
  // Adding 1 to INT_MAX overflows an int, so the wrap has to be decided without forming that sum.
  EXPECT_EQ(CycleStep(INT_MAX, INT_MAX, 1), 1);
}

TEST(SignOf, Boundaries) {
  struct Case {
    double Lon;
    // A sign covers 30 degrees and owns its lower boundary: 29.999 is still sign 1, 30 is sign 2,
    // and 360 wraps to sign 1.
    int Sign;
  } cases[] = {{0, 1}, {29.999, 1}, {30, 2}, {359.999, 12}, {360, 1}, {185, 7}};
  for (const auto& c : cases) EXPECT_EQ(SignOf(c.Lon), c.Sign) << c.Lon;
}

TEST(ArcTan2Rad2Pi, Quadrants) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double Y, X, Want;
  } cases[] = {{0, 0, pi / 2},      {-1, 0, 3 * pi / 2}, {0, -1, pi},          {1, 1, pi / 4},
               {-1, 1, 7 * pi / 4}, {1, -1, 3 * pi / 4}, {-1, -1, 5 * pi / 4}, {0, 1, 0}};
  for (const auto& c : cases) EXPECT_NEAR(ArcTan2Rad2Pi(c.Y, c.X), c.Want, 1e-15) << c.Y << "," << c.X;
}

TEST(SignedArcDistance, ForwardWithinHalfACircle) {
  // The result runs from A to B, positive when forward. At exactly half a circle both directions
  // give +180, so swapping A and B does not change the sign there.
  struct Row {
    double A, B, Expected;
  } rows[] = {{10, 12, 2},    {12, 10, -2},   {350, 10, 20}, {10, 350, -20},
              {10, 190, 180}, {190, 10, 180}, {0, 0, 0},     {-30, 30, 60}};
  for (const Row& r : rows) EXPECT_NEAR(SignedArcDistance(r.A, r.B), r.Expected, 1e-12) << r.A << " " << r.B;
}

// Norm180 is (-180, 180]: half a circle either way counts as forward.
TEST(Norm180, SignedShorterArc) {
  struct Row {
    double X, Expected;
  } rows[] = {{0, 0},          {179.5, 179.5}, {180, 180}, {-180, 180}, {540, 180},
              {180.5, -179.5}, {-0.5, -0.5},   {350, -10}, {-350, 10},  {725, 5}};
  // Exact comparison is possible because whole and half degrees have exact doubles.
  for (const Row& r : rows) EXPECT_EQ(Norm180(r.X), r.Expected) << r.X;
}

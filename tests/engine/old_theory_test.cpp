#include "engine/old_theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ElementsAtTime, ConstantTermsAt1900) {
  const TOldElements el = ElementsAtTime(0.0);
  EXPECT_DOUBLE_EQ(el.Uranus.L, 244.19747);
  EXPECT_DOUBLE_EQ(el.Uranus.a, 19.21814);
  EXPECT_DOUBLE_EQ(el.Uranus.e, 0.0463444);
  EXPECT_DOUBLE_EQ(el.Uranus.i, 0.772464);
  EXPECT_DOUBLE_EQ(el.Uranus.Node, 73.477111);
  EXPECT_DOUBLE_EQ(el.Uranus.M, 72.64878);
  EXPECT_DOUBLE_EQ(el.Neptune.L, 84.457994);
  EXPECT_DOUBLE_EQ(el.Neptune.a, 30.10957);
  EXPECT_DOUBLE_EQ(el.Neptune.e, 0.00899704);
  EXPECT_DOUBLE_EQ(el.Neptune.i, 1.779242);
  EXPECT_DOUBLE_EQ(el.Neptune.Node, 130.681389);
  EXPECT_DOUBLE_EQ(el.Neptune.M, 37.73063);
}

TEST(ElementsAtTime, HigherPowersEnter) {
  // At T = -2 every power counts: check the cubic of Neptune's node and the quadratic of Uranus's e.
  const TOldElements el = ElementsAtTime(-2.0);
  EXPECT_NEAR(el.Neptune.Node, 130.681389 - 2 * 1.098935 + 4 * 0.00024987 + 8 * 0.000004718, 1e-12);
  EXPECT_NEAR(el.Uranus.e, 0.0463444 + 2 * 0.00002658 + 4 * 0.000000077, 1e-15);
  EXPECT_NEAR(el.Uranus.L, 244.19747 - 2 * 429.863546 + 4 * 0.000316 + 8 * 0.0000006, 1e-9);
}

TEST(SolveKepler, WorkedValues) {
  struct Case {
    double M, e, want, tol;
  };
  const Case cases[] = {
      {0.0, 0.05, 0.0, 0.0},
      {90.0, 0.05, 92.8612, 5e-5},
      {45.0, 0.00899704, 45.3668, 5e-5},
      {180.0, 0.0463444, 180.0, 1e-9},
  };
  for (const Case& c : cases) EXPECT_NEAR(SolveKepler(c.M, c.e), c.want, c.tol) << c.M << " " << c.e;
}

// A remote moment's eccentricity can reach 1 or more, or a NaN can arrive: the iteration still ends.
TEST(SolveKepler, EndsWithoutConvergence) {
  EXPECT_TRUE(std::isfinite(SolveKepler(100.0, 1.5)));
  EXPECT_TRUE(std::isfinite(SolveKepler(10.0, 0.999999)));
  EXPECT_TRUE(std::isnan(SolveKepler(std::numeric_limits<double>::quiet_NaN(), 0.05)));
  EXPECT_FALSE(std::isfinite(SolveKepler(30.0, std::numeric_limits<double>::infinity())));
}

TEST(OldTheoryPosition, LongitudeRangeAndRemoteMoments) {
  for (double t : {-3.0001, -4.0, -9.0, -20.0}) {
    for (OldTheoryPlanet p : {OldTheoryPlanet::Uranus, OldTheoryPlanet::Neptune}) {
      double lon = -1;
      ASSERT_TRUE(OldTheoryPosition(p, t, 359.9, 0.99, lon)) << t;
      EXPECT_GE(lon, 0.0);
      EXPECT_LT(lon, 720.0);
    }
  }
  // Uranus's eccentricity passes 1 some 3350 centuries before 1900; no meaningless number comes back.
  double lon = 123.0;
  EXPECT_FALSE(OldTheoryPosition(OldTheoryPlanet::Uranus, -4000.0, 10.0, 1.0, lon));
  EXPECT_EQ(lon, 123.0);
}

// Seen from far away (the Sun's distance negligible) the geocentric longitude is the heliocentric one,
// so the Sun's longitude must drop out; with a nearby Sun it must not.
TEST(OldTheoryPosition, SunEntersOnlyThroughParallax) {
  double a = 0, b = 0;
  ASSERT_TRUE(OldTheoryPosition(OldTheoryPlanet::Neptune, -3.5, 10.0, 1e-9, a));
  ASSERT_TRUE(OldTheoryPosition(OldTheoryPlanet::Neptune, -3.5, 200.0, 1e-9, b));
  EXPECT_NEAR(std::fmod(a, 360.0), std::fmod(b, 360.0), 1e-6);
  ASSERT_TRUE(OldTheoryPosition(OldTheoryPlanet::Neptune, -3.5, 200.0, 1.0, b));
  EXPECT_GT(std::fabs(std::fmod(a, 360.0) - std::fmod(b, 360.0)), 0.1);
}

}  // namespace

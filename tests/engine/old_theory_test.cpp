#include "engine/old_theory.h"

#include "engine/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ElementsAtTime, ConstantTermsAt1900) {
  const TOldElements el = ElementsAtTime(0.0);
  EXPECT_DOUBLE_EQ(el.Uranus.L, 244.19747);
  EXPECT_DOUBLE_EQ(el.Uranus.A, 19.21814);
  EXPECT_DOUBLE_EQ(el.Uranus.E, 0.0463444);
  EXPECT_DOUBLE_EQ(el.Uranus.I, 0.772464);
  EXPECT_DOUBLE_EQ(el.Uranus.Node, 73.477111);
  EXPECT_DOUBLE_EQ(el.Uranus.M, 72.64878);
  EXPECT_DOUBLE_EQ(el.Neptune.L, 84.457994);
  EXPECT_DOUBLE_EQ(el.Neptune.A, 30.10957);
  EXPECT_DOUBLE_EQ(el.Neptune.E, 0.00899704);
  EXPECT_DOUBLE_EQ(el.Neptune.I, 1.779242);
  EXPECT_DOUBLE_EQ(el.Neptune.Node, 130.681389);
  EXPECT_DOUBLE_EQ(el.Neptune.M, 37.73063);
}

TEST(ElementsAtTime, HigherPowersEnter) {
  // At T = -2 every power counts: check the cubic of Neptune's node and the quadratic of Uranus's e.
  const TOldElements el = ElementsAtTime(-2.0);
  EXPECT_NEAR(el.Neptune.Node, 130.681389 - 2 * 1.098935 + 4 * 0.00024987 + 8 * 0.000004718, 1e-12);
  EXPECT_NEAR(el.Uranus.E, 0.0463444 + 2 * 0.00002658 + 4 * 0.000000077, 1e-15);
  EXPECT_NEAR(el.Uranus.L, 244.19747 - 2 * 429.863546 + 4 * 0.000316 + 8 * 0.0000006, 1e-9);
}

// At 1900 the arguments of the perturbations are their constants: nu = 0.1, G = 83.76922,
// S = 243.51721, H = 2G - S = -75.97877, theta = G - S = -159.74799; the terms below use no others
// but P and Q, so they pin those numbers.
TEST(OuterPerturbations, ArgumentsAt1900) {
  const double nu = 0.1, G = 83.76922, H = -75.97877, th = -159.74799;
  const double zetaN = G - 237.47555, etaN = G - 265.91650;
  const double e = 0.05;
  const TOuterPerturbations u = OuterPerturbations(OldTheoryPlanet::Uranus, 0.0, e);
  const TOuterPerturbations n = OuterPerturbations(OldTheoryPlanet::Neptune, 0.0, e);
  const double nA =
      (0.004658 * nu - 0.056094) * CosD(H) + (0.001089 * nu - 0.589833) * SinD(H) - 0.024286 * SinD(2 * H);
  const double nB = 0.001 * (24.039 * SinD(H) - 25.303 * CosD(H) + 6.206 * SinD(2 * H) - 5.992 * CosD(2 * H));
  struct Row {
    const char* What;
    double Got, Want;
  } rows[] = {
      {"Uranus da", u.Da, -0.003825 * CosD(H)},
      {"Uranus de", u.De, 0.0000001 * (20981 * CosD(H) + (163 * nu - 3349) * SinD(H) + 1311 * CosD(2 * H))},
      {"Neptune A", n.A, nA},
      {"Neptune A - B/e", n.AMinusBOverE, nA - nB / e},
      {"Neptune da", n.Da, 0.000001 * (8189 * CosD(H) - 817 * SinD(H) + 781 * CosD(2 * H))},
      {"Neptune db", n.Db, 0.000336 * CosD(2 * th) * SinD(G) + 0.000364 * SinD(2 * th) * CosD(G)},
      {"Neptune dr", n.Dr,
       0.000001 * (-40596 + 4992 * CosD(zetaN) + 2744 * CosD(etaN) + 2044 * CosD(th) + 1051 * CosD(2 * th))},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.Got, r.Want, 1e-12) << r.What;
}

TEST(SolveKepler, WorkedValues) {
  struct Case {
    double M, E, Want, Tol;
  };
  const Case cases[] = {
      {0.0, 0.05, 0.0, 0.0},
      {90.0, 0.05, 92.8612, 5e-5},
      {45.0, 0.00899704, 45.3668, 5e-5},
      {180.0, 0.0463444, 180.0, 1e-9},
  };
  for (const Case& c : cases) EXPECT_NEAR(SolveKepler(c.M, c.E), c.Want, c.Tol) << c.M << " " << c.E;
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

#include "engine/aspects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/settings.h"

namespace {
const double ParallelOrb = TSettings{}.ParallelOrb;
const std::int32_t AspectCount = TSettings{}.AspectCount;
}  // namespace

TEST(InAspect, LongitudeKindsMarkersAndDeclinations) {
  struct Row {
    double Angle, Orb, X, Y;
    bool Expected;
  } rows[] = {
      {90, 8, 10, 100, true},  // d = 270: the second distance is 0
      {0, 5, 359, 2, true},    // across 0 degrees
      {60, 6, 66, 0, false},   // exactly the orb is no aspect
      {60, 6, 65.99, 0, true},      {120, 3, 0, 241.5, true},    {180, 1, 10, 191.2, false},
      {1000, 0, 10, 170.5, true},  // antiscion: the mirror of 10 is 170, whatever the orb
      {1000, 50, 10, 171, false},  // a distance of exactly 1 fails
      {2000, 0, 10, 350.4, true},  // contra-antiscion: mirror in the equinox axis
      {2000, 9, 10, 10, false},     {3000, 0, 10.1, 10.2, true},  // parallel within 1/6 degree
      {3000, 0, 10, 10.2, false},   {3000, 0, 370, 10, false},    // declinations are not reduced
      {4000, 0, 10.1, -10.0, true},                               // contraparallel
      {4000, 0, 10.1, 10.0, false}, {500, 10, 0, 0, false},       // no such marker
      {5000, 10, 0, 0, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(InAspect(r.Angle, r.Orb, r.X, r.Y, ParallelOrb), r.Expected)
        << r.Angle << " " << r.Orb << " " << r.X << " " << r.Y;
    // The longitude test answers alike, except that it knows no parallels.
    const bool parallel = r.Angle == 3000 || r.Angle == 4000;
    EXPECT_EQ(InAspectByLongitude(r.Angle, r.Orb, r.X, r.Y), r.Expected && !parallel)
        << r.Angle << " " << r.Orb << " " << r.X << " " << r.Y;
  }
}

TEST(InAspect, NotComputedAndBrokenOperandsAreNoAspect) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  for (double angle : {0.0, 180.0, 1000.0, 2000.0, 3000.0, 4000.0}) {
    EXPECT_FALSE(InAspect(angle, 400, NotComputed, 10, ParallelOrb)) << angle;
    EXPECT_FALSE(InAspect(angle, 400, 10, NotComputed, ParallelOrb)) << angle;
    EXPECT_FALSE(InAspect(angle, 400, nan, 10, ParallelOrb)) << angle;
    EXPECT_FALSE(InAspect(angle, 400, 10, inf, ParallelOrb)) << angle;
    EXPECT_FALSE(InAspectByLongitude(angle, 400, NotComputed, 10)) << angle;
    EXPECT_FALSE(InAspectByLongitude(angle, 400, 10, nan)) << angle;
  }
}

namespace {
TObjectSet KindSet(int first, int last) {
  TObjectSet s{};
  for (int i = first; i <= last; ++i) s.Include(i);
  return s;
}
}  // namespace

TEST(FindAspect, FirstKindOfTheTableWins) {
  struct Row {
    int First, Last;
    double Orb, X, Y;
    uint8_t Expected;
  } rows[] = {
      {1, 5, 8, 85, 0, 3},          // square, 5 away
      {1, 24, 10, 50, 0, 8},        // the sextile is exactly 10 away and fails; 45 is 5 away
      {1, 24, 3.5, 21, 0, 17},      // 20 degrees; 18 and 22.5 come later in the table
      {21, 24, 3.5, 21, 0, 21},     // 18 before 22.5, though 22.5 is nearer
      {2, 24, 1, 10, 10, 0},        // a conjunction, but not asked for
      {1, 24, 0.5, 170.2, 10, 19},  // antiscion by longitude
      {22, 23, 5, 10, 10, 0},       // parallels are never found by longitude
      {1, 24, 5, NotComputed, 10, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(FindAspect(KindSet(r.First, r.Last), r.Orb, r.X, r.Y, AspectCount), r.Expected)
        << r.First << ".." << r.Last << " orb " << r.Orb << " " << r.X << " " << r.Y;
}

TEST(AspectPoint, NearerCandidateAndTies) {
  struct Row {
    uint8_t Kind;
    double X, Y, Expected;
  } rows[] = {
      {1, 100, 400, 400},                                       // conjunction: y itself, unreduced
      {5, 10, 192, 12},   {2, 100, 0, 60},                      // nearer than 300
      {2, 280, 0, 300},   {3, 180, 0, 270},                     // 90 and 270 equally far: the tie takes y - angle
      {19, 0, 10, 170},   {20, 0, 10, 350},  {30, 50, 40, 40},  // placeholder rows have the angle 0
      {0, 50, 40, 40},    {200, 50, 40, 40},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(AspectPoint(r.Kind, r.X, r.Y), r.Expected, 1e-12) << int(r.Kind) << " " << r.X << " " << r.Y;
}

TEST(AspectOrb, SignShowsWhereExactnessLies) {
  struct Row {
    uint8_t Kind;
    double X, Y, Expected;
  } rows[] = {
      {1, 10, 12, 2},
      {1, 12, 10, -2},
      {5, 10, 192, 2},
      {1, 359, 1, 2},
      {1, 1, 359, -2},
      {3, 95, 0, -5},
      {22, 10.1, 10.2, 10.1 - 10.2},
      {23, 10.1, -10.0, 10.1 - 10.0},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(AspectOrb(r.Kind, r.X, r.Y), r.Expected, 1e-12) << int(r.Kind) << " " << r.X << " " << r.Y;
  EXPECT_FALSE(std::signbit(AspectOrb(1, 10, 10))) << "exactness gives +0";
}

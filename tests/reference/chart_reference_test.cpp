// Whole charts against the reference ephemeris: the speeds of the speed pass against the reference's
// own speeds at the system's dynamical time (the sign of every clearly moving body, retrograde
// planets negative, and the size of the motion), and the chart's cusps against the reference's
// houses for the same moment and place.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/numbers.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/epochs.h"
#include "tests/reference/body_chart.h"
#include "tests/reference/reference_ephemeris.h"

namespace {

const int ReferenceBody[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                               SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
const char* const BodyName[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                  "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

// Degrees per day. The speed pass is a 40-second difference of the chart's own longitudes, so it
// carries the theories' errors in rate; the Moon's bound is the one the report relies on.
const double SpeedBound[10] = {0.001, 0.05, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001};

class ChartReference : public ReferenceEphemerisTest {};

// The ten bodies' speeds of a chart at T, from T with the speed pass.
TChartRec SpeedChart(double T, double lat, double lon) { return BodyChartAt(T, lat, lon, TSpeedPass::WithSpeeds); }

// The reference's speed of body i, degrees a day, at the chart's own dynamical time. The chart's
// Moon carries no light time or aberration.
double ReferenceSpeed(const TChartRec& c, int i) {
  const double jd = JulianDay1900 + DaysPerCentury * ApplyDeltaT(c.T, Settings().DeltaTMode);
  double xx[6];
  char err[AS_MAXCH];
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (i == 1 ? SEFLG_TRUEPOS : 0);
  const int ret = swe_calc(jd, ReferenceBody[i], flags, xx, err);
  EXPECT_TRUE(ret >= 0 && (ret & SEFLG_SWIEPH)) << err;
  return xx[3];
}

TEST_F(ChartReference, SpeedsAndRetrogradeSigns) {
  std::mt19937_64 rng(20240701);
  std::uniform_real_distribution<double> pickT(-0.1, 2.0);  // 1890-2100, where Pluto is valid
  std::uniform_real_distribution<double> pickLat(-60, 60), pickLon(-180, 180);
  double worst[10] = {};
  int retrograde[10] = {};
  constexpr int Charts = 300;
  for (int n = 0; n < Charts; ++n) {
    const double T = pickT(rng), lat = pickLat(rng), lon = pickLon(rng);
    const TChartRec c = SpeedChart(T, lat, lon);
    for (int i = 0; i <= 9; ++i) {
      const double reference = ReferenceSpeed(c, i);
      ASSERT_NE(c.Speed[i], NotComputed);
      const double d = std::fabs(c.Speed[i] - reference);
      worst[i] = std::fmax(worst[i], d);
      if (reference < 0) ++retrograde[i];
      if (std::fabs(reference) > 2 * SpeedBound[i]) {
        EXPECT_EQ(c.Speed[i] < 0, reference < 0) << BodyName[i] << " at T " << c.T;
      }
    }
  }
  for (int i = 0; i <= 9; ++i) {
    std::printf("%-8s max |dSpeed| %.6f deg/day (%d of %d retrograde)\n", BodyName[i], worst[i], retrograde[i],
                Charts);
    EXPECT_LE(worst[i], SpeedBound[i]) << BodyName[i];
  }
  EXPECT_GT(retrograde[2], 0);  // the sample holds retrograde planets
  EXPECT_GT(retrograde[6], 0);
}

// Delta T is made of pieces that do not meet: the rounded year moves from the table to the
// polynomial at 1980 July 2, 03:00 UT (21.6 s higher) and from one pair of table rows to the next
// on July 2 of 1900.5, 1904.5, ... 1976.5. A speed pass begun in the 40 seconds before such a seam
// ends after it; its speeds are still the theories' rates.
TEST_F(ChartReference, SpeedsJustBeforeTheSeamsOfDeltaT) {
  std::vector<double> seams = {0.005};  // 1900.5: the polynomial gives way to the table
  for (int k = 1; DeltaTTable[k].Year < 1981; ++k) seams.push_back((DeltaTTable[k].Year - 1900.5) / 100);
  seams.push_back(0.805);  // 1980.5: the table gives way to the polynomial
  ASSERT_EQ(seams.size(), 18u);
  double worst[10] = {};
  for (double seam : seams) {
    for (double before : {39.0, 20.0, 1.0}) {  // seconds
      const double T = seam - before * SecToCent;
      ASSERT_GT(T + SpeedStep, seam);
      const TChartRec c = SpeedChart(T, 51.5, -0.1);
      for (int i = 0; i <= 9; ++i) {
        const double d = std::fabs(c.Speed[i] - ReferenceSpeed(c, i));
        worst[i] = std::fmax(worst[i], d);
        EXPECT_LE(d, SpeedBound[i]) << BodyName[i] << " " << before << " s before T " << seam;
      }
    }
  }
  for (int i = 0; i <= 9; ++i)
    std::printf("%-8s before the seams: max |dSpeed| %.6f deg/day\n", BodyName[i], worst[i]);
}

// The chart hands the houses its own moment, place and obliquity: Placidus cusps from the chart agree
// with the reference's houses for the same universal time and place. The chart's sidereal time is the
// mean one, the reference's the apparent one (up to 1.2 s apart, some 18" of RAMC), which cusps at
// 60 degrees of latitude turn into up to 0.01 degrees.
TEST_F(ChartReference, PlacidusCuspsOfTheChart) {
  std::mt19937_64 rng(20240711);
  std::uniform_real_distribution<double> pickT(-1.0, 1.25);
  std::uniform_real_distribution<double> pickLat(-60, 60), pickLon(-180, 180);
  double worst = 0;
  for (int n = 0; n < 300; ++n) {
    TChartRec c;
    for (int k = ocAsc; k <= ocCusp12; ++k) c.ObjectFlags[k] = 1;
    c.T = pickT(rng);
    const double lat = pickLat(rng), lon = pickLon(rng);
    c.Birth.Latitude = DecToDms(lat);
    c.Birth.Longitude = DecToDms(lon);
    CalcChart(c, TDateMode::FromMoment, TSpeedPass::OnePass);
    double cusps[13], ascmc[10];
    ASSERT_GE(swe_houses_ex(JulianDay1900 + DaysPerCentury * c.T, 0, ChartLatitude(c.Birth),
                            ChartLongitude(c.Birth), 'P', cusps, ascmc),
              0);
    for (int k = 1; k <= 12; ++k) {
      const double d = std::fabs(std::remainder(c.Lon[CuspObject(k)] - cusps[k], 360.0));
      worst = std::fmax(worst, d);
      EXPECT_LT(d, 0.02) << "cusp " << k << " at T " << c.T << " lat " << lat;
    }
  }
  std::printf("Placidus cusps of the chart: max deviation %.5f deg\n", worst);
}

}  // namespace

// Speeds of the speed pass against the reference ephemeris's own speeds, at the system's dynamical
// time: the sign of every clearly moving body (retrograde planets come out negative) and the size
// of the motion.
#include <swephexp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/text.h"

namespace {

#ifndef SYN_SWE_EPHE_DIR
#define SYN_SWE_EPHE_DIR "/usr/share/libswe/ephe"
#endif

const int ReferenceBody[10] = {SE_SUN,     SE_MOON,   SE_MERCURY, SE_VENUS,   SE_MARS,
                               SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO};
const char* const BodyName[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                  "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};

// Degrees per day. The speed pass is a 40-second difference of the chart's own longitudes, so it
// carries the theories' errors in rate; the Moon's bound is the one the report relies on.
const double SpeedBound[10] = {0.001, 0.05, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001};

TEST(ChartSpeedReference, SpeedsAndRetrogradeSigns) {
  const char* env = std::getenv("SYN_SWE_EPHE");
  swe_set_ephe_path(env ? env : SYN_SWE_EPHE_DIR);

  std::mt19937_64 rng(20240701);
  std::uniform_real_distribution<double> pickT(-0.1, 2.0);  // 1890-2100, where Pluto is valid
  std::uniform_real_distribution<double> pickLat(-60, 60), pickLon(-180, 180);
  double worst[10] = {};
  int retrograde[10] = {};
  constexpr int Charts = 300;
  for (int n = 0; n < Charts; ++n) {
    TChartRec c;
    for (int i = 0; i <= 9; ++i) c.ObjectFlags[i] = 1;
    c.T = pickT(rng);
    c.Birth.Zone = 0;
    c.Birth.Latitude = DecToDms(pickLat(rng));
    c.Birth.Longitude = DecToDms(pickLon(rng));
    CalcChart(c, 1, 1);  // from T: the birth date is written from it

    const double jd = 2415020.0 + 36525.0 * ApplyDeltaT(c.T);
    for (int i = 0; i <= 9; ++i) {
      double xx[6];
      char err[AS_MAXCH];
      const int flags = SEFLG_SWIEPH | SEFLG_SPEED | (i == 1 ? SEFLG_TRUEPOS : 0);
      const int ret = swe_calc(jd, ReferenceBody[i], flags, xx, err);
      ASSERT_TRUE(ret >= 0 && (ret & SEFLG_SWIEPH)) << err;
      ASSERT_NE(c.Speed[i], NotComputed);
      const double d = std::fabs(c.Speed[i] - xx[3]);
      worst[i] = std::fmax(worst[i], d);
      if (xx[3] < 0) ++retrograde[i];
      if (std::fabs(xx[3]) > 2 * SpeedBound[i]) {
        EXPECT_EQ(c.Speed[i] < 0, xx[3] < 0) << BodyName[i] << " at T " << c.T;
      }
    }
  }
  swe_close();
  for (int i = 0; i <= 9; ++i) {
    std::printf("%-8s max |dSpeed| %.6f deg/day (%d of %d retrograde)\n", BodyName[i], worst[i],
                retrograde[i], Charts);
    EXPECT_LE(worst[i], SpeedBound[i]) << BodyName[i];
  }
  EXPECT_GT(retrograde[2], 0);  // the sample holds retrograde planets
  EXPECT_GT(retrograde[6], 0);
}

}  // namespace

// Sidereal time and the true obliquity against the reference library over 1600-2100.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/epochs.h"
#include "engine/transforms.h"

namespace {

std::vector<double> SweepMoments(int n) {
  std::mt19937_64 rng(1111);
  std::uniform_real_distribution<double> jd(2305447.5, 2488069.5);  // 1600-01-01 .. 2100-01-01
  std::vector<double> t(n);
  for (double& v : t) v = (jd(rng) - JulianDay1900) / DaysPerCentury;
  return t;
}

}  // namespace

TEST(TransformsAgainstReference, MeanSiderealTimeWithinAFractionOfASecond) {
  double worst = 0;
  for (double T : SweepMoments(20000)) {
    const double jd = JulianDay1900 + DaysPerCentury * T;
    // Nutation 0: the reference's mean sidereal time at Greenwich. Measured envelope 0.160 s,
    // reached around 1700; the bound is that plus a fifth.
    const double ref = swe_sidtime0(jd, 23.44, 0.0);
    double gap = std::fabs(SiderealTime(T, 0.0) - ref);
    gap = std::fmin(gap, 24.0 - gap) * 3600.0;
    worst = std::fmax(worst, gap);
    ASSERT_LT(gap, 0.19) << "T " << T;
  }
  std::printf("sidereal time: max deviation %.4f s\n", worst);
}

TEST(TransformsAgainstReference, TrueObliquityWithinOneArcSecond) {
  double worst = 0;
  for (double T : SweepMoments(5000)) {
    double xx[6];  // obliquity and nutation need no data files
    char err[256];
    ASSERT_GE(swe_calc(JulianDay1900 + DaysPerCentury * T, SE_ECL_NUT, 0, xx, err), 0) << err;
    const double gap = std::fabs(TrueObliquity(T) - xx[0]) * 3600.0;
    worst = std::fmax(worst, gap);
    ASSERT_LT(gap, 1.0) << "T " << T;
  }
  std::printf("true obliquity: max deviation %.3f arcsec\n", worst);
}

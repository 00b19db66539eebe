/*
 * Turns a planet's heliocentric place and the Sun's geocentric place into the planet's geocentric
 * position and velocity by adding the two vectors. Short cosine and sine series supply the rates,
 * and these feed both the velocity and the light-time correction. SunMotion forms the part that
 * depends on the moment alone, and GeocentricPosVel combines it with one planet. Velocities stay
 * in units of 1e-4 AU per day until the last step, so the scale must be applied exactly once on
 * each path.
 */
#include "engine/apparent.h"

#include <cmath>

#include "engine/angles.h"

namespace {

constexpr double TwoPi = 6.283185307;       // the series' own value of 2 pi
constexpr double LightTimePerAU = 0.00578;  // days
constexpr double RateUnit = 0.0001;         // rates are in 1e-4 rad/day and 1e-4 AU/day

// Angular rates in 1e-4 rad/day, DR in 1e-4 AU/day. The zero defaults are what a body without a
// series gets.
struct Rates {
  double DL = 0, DB = 0, DR = 0;
};

// Here a and n count turns, not radians. Frac drops whole turns and wraps negatives upward:
// 0.4855407 + 415.2014314 * -0.01 is -3.6664736, whose Frac 0.3335264 gives about 2.0956 rad.
double MeanAnomaly(double a, double n, double t) { return TwoPi * Frac(a + n * t); }

// The mean 172.00 stands for 0.0172 rad, about 0.986 degrees a day. The latitude rate is taken as
// zero.
Rates SunRates(double m3) { return {172.00 + 5.75 * std::cos(m3), 0.0, 2.87 * std::sin(m3)}; }

// Derivatives of the leading terms of each planet's series, in the series' own mean anomaly.
Rates PlanetRates(int planet, double t, double m3) {
  Rates r;
  switch (planet) {
    case TheoryMercury: {
      const double m = MeanAnomaly(0.4855407, 415.2014314, t);
      const double c1 = std::cos(m), c2 = std::cos(2 * m), c3 = std::cos(3 * m), c4 = std::cos(4 * m);
      const double s1 = std::sin(m), s2 = std::sin(2 * m), s3 = std::sin(3 * m), s4 = std::sin(4 * m);
      r.DL = 714.00 + 292.66 * c1 + 71.96 * c2 + 18.16 * c3 + 4.61 * c4 + 3.81 * s2 + 2.43 * s3 + 1.08 * s4;
      r.DR = 55.94 * s1 + 11.36 * s2 + 2.60 * s3;
      r.DB = 73.40 * c1 + 29.82 * c2 + 10.22 * c3 + 3.28 * c4 - 40.44 * s1 - 16.55 * s2 - 5.56 * s3 - 1.72 * s4;
      break;
    }
    case TheoryVenus: {
      const double m = MeanAnomaly(0.1400197, 162.5494552, t);
      r.DL = 280.00 + 3.79 * std::cos(m);
      r.DR = 1.37 * std::sin(m);
      r.DB = 9.54 * std::cos(m) - 13.57 * std::sin(m);
      break;
    }
    // Seen from the Sun, the Earth lies opposite to the Sun seen from the Earth: longitude and
    // radius change at the same rates, latitude at the negated one.
    case TheoryEarth: {
      const Rates s = SunRates(m3);
      r = {s.DL, -s.DB, s.DR};
      break;
    }
    case TheoryMars: {
      const double m = MeanAnomaly(0.0538553, 53.1662736, t);
      r.DL = 91.50 + 17.07 * std::cos(m) + 2.03 * std::cos(2 * m);
      r.DR = 12.98 * std::sin(m) + 1.21 * std::sin(2 * m);
      r.DB = 0.83 * std::cos(m) + 2.80 * std::sin(m);
      break;
    }
    case TheoryJupiter: {
      const double m = MeanAnomaly(0.0565314, 8.4302963, t);
      r.DL = 14.50 + 1.41 * std::cos(m);
      r.DR = 3.66 * std::sin(m);
      r.DB = 0.33 * std::sin(m);
      break;
    }
    case TheorySaturn: {
      const double m = MeanAnomaly(0.8829867, 3.3947688, t);
      r.DL = 5.84 + 0.65 * std::cos(m);
      r.DR = 3.09 * std::sin(m);
      r.DB = 0.24 * std::cos(m);
      break;
    }
    case TheoryUranus: {
      const double m = MeanAnomaly(0.3967117, 1.1902849, t);
      r.DL = 2.05 + 0.19 * std::cos(m);
      r.DR = 1.86 * std::sin(m);
      r.DB = -0.03 * std::sin(m);
      break;
    }
    case TheoryNeptune: {
      const double m = MeanAnomaly(0.7214906, 0.6068526, t);
      r.DL = 1.04 + 0.02 * std::cos(m);
      r.DR = 0.27 * std::sin(m);
      r.DB = 0.03 * std::sin(m);
      break;
    }
    case TheoryPluto: {
      const double m = MeanAnomaly(0.0385795, 0.4026667, t);
      r.DL = 0.69 + 0.34 * std::cos(m) + 0.12 * std::cos(2 * m) + 0.05 * std::cos(3 * m);
      r.DR = 6.66 * std::sin(m) + 1.64 * std::sin(2 * m);
      r.DB = -0.08 * std::cos(m) - 0.17 * std::sin(m) - 0.09 * std::sin(2 * m);
      break;
    }
    // TheoryNone and unknown numbers keep zero rates, so their heliocentric velocity is zero.
    default: break;
  }
  return r;
}

}  // namespace

// Velocities follow from the product rule on X, Y and Z. dL and dB must be in radians although L
// and B are in degrees, since the derivatives of sine and cosine hold only in radians. With L = B
// = 0, R = 1, dL = 172 and the other rates 0, VY is 172 and VX is 0.
void CartFromPolarVel(double L, double B, double R, double dL, double dB, double dR, double& X, double& Y,
                      double& Z, double& VX, double& VY, double& VZ) {
  const double cl = CosD(L), sl = SinD(L), cb = CosD(B), sb = SinD(B);
  X = R * cl * cb;
  Y = R * sl * cb;
  Z = R * sb;
  VX = dR * cl * cb - dL * R * sl * cb - dB * R * cl * sb;
  VY = dR * sl * cb + dL * R * cl * cb - dB * R * sl * sb;
  VZ = dR * sb + dB * R * cb;
}

TSunMotion SunMotion(double tJ2000, double ls, double bs, double rs) {
  TSunMotion m{};
  // Kept in the result because PlanetRates needs it again for the Earth's case.
  m.M3 = MeanAnomaly(0.9931266, 99.9973604, tJ2000);
  const Rates sun = SunRates(m.M3);
  CartFromPolarVel(ls, bs, rs, sun.DL, sun.DB, sun.DR, m.XS, m.YS, m.ZS, m.VXS, m.VYS, m.VZS);
  return m;
}

// The sun argument must have been formed for the same tJ2000; nothing here checks it.
TGeoPosVel GeocentricPosVel(const TSunMotion& sun, double tJ2000, double lp, double bp, double rp, int theoryPlanet,
                            int placeKind) {
  const Rates planet = PlanetRates(theoryPlanet, tJ2000, sun.M3);

  TGeoPosVel g{};
  g.XS = sun.XS;
  g.YS = sun.YS;
  g.ZS = sun.ZS;
  const double vxs = sun.VXS, vys = sun.VYS, vzs = sun.VZS;  // in 1e-4 AU per day
  double vxp, vyp, vzp;
  CartFromPolarVel(lp, bp, rp, planet.DL, planet.DB, planet.DR, g.XP, g.YP, g.ZP, vxp, vyp, vzp);

  g.X = g.XP + g.XS;
  g.Y = g.YP + g.YS;
  g.Z = g.ZP + g.ZS;
  g.Delta0 = std::sqrt(g.X * g.X + g.Y * g.Y + g.Z * g.Z);
  // The sum for the Earth would leave only rounding residue. Setting it to exact zero also makes f
  // zero below, so no kind of place moves it.
  if (theoryPlanet == TheoryEarth) g.X = g.Y = g.Z = g.Delta0 = 0.0;

  // Light time in days, with the rate scale folded in. Delta0 = 2 gives f = 1.156e-6, so a
  // velocity of 172 shifts a coordinate by about 0.0002 AU.
  const double f = LightTimePerAU * g.Delta0 * RateUnit;
  if (placeKind == PlaceAstrometric) {
    g.X -= f * vxp;
    g.Y -= f * vyp;
    g.Z -= f * vzp;
  } else if (placeKind == PlaceApparent) {
    // The Sun's geocentric velocity is the Earth's reversed, so the sum is the planet's velocity
    // relative to the Earth.
    g.X -= f * (vxp + vxs);
    g.Y -= f * (vyp + vys);
    g.Z -= f * (vzp + vzs);
  }

  g.VX = (vxp + vxs) * RateUnit;
  g.VY = (vyp + vys) * RateUnit;
  g.VZ = (vzp + vzs) * RateUnit;
  return g;
}

// Forms the Sun's share anew on each call. For several planets at one moment, call SunMotion once
// and use the other overload.
TGeoPosVel GeocentricPosVel(double tJ2000, double lp, double bp, double rp, double ls, double bs, double rs,
                            int theoryPlanet, int placeKind) {
  return GeocentricPosVel(SunMotion(tJ2000, ls, bs, rs), tJ2000, lp, bp, rp, theoryPlanet, placeKind);
}

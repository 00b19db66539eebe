/*
 * Turns a moment and a place into sidereal time and obliquity, and with these rotates ecliptic
 * positions to equatorial ones or shifts them from the Earth's centre to an observer. The
 * TopocentricEcl that takes a latitude and longitude builds a TTopocentricFrame and hands it to
 * the other, so a caller with many bodies can build it once. Angles pass in degrees; the two
 * inverse functions at the end return radians.
 */
#include "engine/transforms.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"

double SiderealTime(double T, double lonEast) {
  int year, month, day;
  double hours, packed;
  CentToDate(T, year, month, day, hours, packed);
  // T already carries the time of day, so the linear term supplies the sidereal excess of the
  // elapsed part of the day; the clock hours are added at the plain rate.
  const double s = 6.6460659 + 2400.051262 * T + 0.00002581 * T * T + lonEast / 15.0 + hours;
  return ModReal(24, s);
}

double TrueObliquity(double t1900) {
  const double t = t1900;
  // The mean value is in degrees but the nutation in arcseconds, hence the 3600 below: at t = 0 it
  // is 9.21 * cos(259.1833), about -1.73, which takes 0.00048 off 23.452294.
  const double mean = 23.452294 - 0.0130125 * t - 0.00000164 * t * t + 0.000000503 * t * t * t;
  const double nutation = (9.21 + 0.00091 * t) * CosD(259.1833 - 1934.142 * t + 0.002078 * t * t);
  return mean + nutation / 3600.0;
}

void EclToEqu(double& ra, double& dec, double lambda, double beta, double T) {
  const double eps = TrueObliquity(T);
  const double se = SinD(eps), ce = CosD(eps);
  const double sl = SinD(lambda), cl = CosD(lambda);
  const double sb = SinD(beta), cb = CosD(beta);
  dec = RadToDeg * ArcSinSafe(sl * cb * se + ce * sb);
  const double y = ce * cb * sl - se * sb;
  const double x = cb * cl;
  ra = Norm360(ArcTan2Deg360(y, x));
}

TTopocentricFrame TopocentricFrame(double phi, double theta, double eps) {
  return {SinD(phi), CosD(phi), SinD(theta), CosD(theta), SinD(eps), CosD(eps)};
}

void TopocentricEcl(double& lon, double& lat, double lambda, double beta, const TTopocentricFrame& f, double dist) {
  const double p = 0.00244277 / dist;  // horizontal parallax, 8.794" at 1 AU
  const double sp = SinD(p);
  const double sf = f.SinPhi, cf = f.CosPhi;
  const double se = f.SinEps, ce = f.CosEps;
  const double st = f.SinTheta, ct = f.CosTheta;
  const double cb = CosD(beta), sb = SinD(beta);
  const double x = cb * CosD(lambda) - cf * sp * ct;
  const double y = cb * SinD(lambda) - sp * (sf * se + cf * ce * st);
  const double z = sb - sp * (sf * ce - cf * se * st);
  if (x == 0.0) throw ArithmeticError("TopocentricEcl: division by zero");
  const double l = Norm360(ArcTan2Deg360(y, x));
  // x is the projected radius times cos(l), so cos(l) / x is one over that radius and positive in
  // every quadrant; z / x alone would flip the latitude's sign where x is negative.
  lat = RadToDeg * std::atan(z * CosD(l) / x);
  lon = l;
}

void TopocentricEcl(double& lon, double& lat, double lambda, double beta, double phi, double lonEast, double T,
                    double dist) {
  const double theta = 15.0 * SiderealTime(T, lonEast);
  TopocentricEcl(lon, lat, lambda, beta, TopocentricFrame(phi, theta, TrueObliquity(T)), dist);
}

double ArcSinSafe(double x) {
  // At either end 1 - x * x is zero and the quotient below would divide by it. The negated
  // comparison is also true for NaN.
  if (x == 1.0) return M_PI / 2;
  if (x == -1.0) return -M_PI / 2;
  if (!(std::fabs(x) < 1.0)) throw ArithmeticError("ArcSinSafe: argument outside [-1, 1]");
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcCosSafe(double x) {
  if (x == 0.0) return M_PI / 2;
  if (!(std::fabs(x) <= 1.0)) throw ArithmeticError("ArcCosSafe: argument outside [-1, 1]");
  return ArcTan2Rad2Pi(std::sqrt(1.0 - x * x), x);
}

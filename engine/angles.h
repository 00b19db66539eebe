// Small angle operations shared by the series, the transforms and the houses.
// Degrees unless a name says otherwise; all pure, no state, no errors.
#pragma once

#include <cmath>

// Degree-to-radian and back, as the reference constants of the settings give them.
inline constexpr double DegToRad = 0.017453292519943295;
inline constexpr double RadToDeg = 57.29577951308232;

// The series quote the factor 0.0174532925199433, one unit in the last place away from DegToRad;
// one helper serves both and tests compare with a tolerance.
inline double SinD(double deg) { return std::sin(deg * DegToRad); }
inline double CosD(double deg) { return std::cos(deg * DegToRad); }

// x - Trunc(x), plus 1 when negative: a value in [0, 1).
inline double Frac(double x) {
  double f = x - std::trunc(x);
  return f < 0.0 ? f + 1.0 : f;
}

// x - Trunc(x), keeping the sign of x.
inline double SignedFrac(double x) { return x - std::trunc(x); }

// Angle of the vector (x, y) in degrees, in (-180, 180]; 0 for (0, 0).
double ArcTan2Deg(double y, double x);

// Cosine and sine of the sum of two angles given by their cosines and sines.
inline void AddAngles(double c1, double s1, double c2, double s2, double& c, double& s) {
  c = c1 * c2 - s1 * s2;
  s = s1 * c2 + c1 * s2;
}

// Rectangular from polar: r, latitude (or declination) theta, longitude (or right ascension) phi.
void CartFromPolar(double r, double theta, double phi, double& x, double& y, double& z);

// Polar from rectangular: r, theta in [-90, 90], phi in [0, 360).
void PolarFromCart(double x, double y, double z, double& r, double& theta, double& phi);
